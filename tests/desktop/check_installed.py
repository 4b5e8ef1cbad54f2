#!/usr/bin/env python3
"""Checks the installed package as a user of the machine meets it: run by a user who may not
write to the program's folder (CI runs it as nobody), it starts `lantavue` from the PATH on an X
server of its own, as the desktop entry does, and checks that the Help menu finds the help file
beside the program behind the /usr/bin link, and that the settings written at File > Exit land
in $XDG_CONFIG_HOME/lantavue/lantavue.ini while nothing is written beside the program.

    check_installed.py [PROGRAM]    (default: lantavue from the PATH)

Exits 77 (skipped) where no X server can start or AT-SPI cannot be read, 1 on a fault."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent / "e2e"))
from run_e2e import SKIP, TIMEOUT, Failure, Session, wait_for  # noqa: E402


def menu_item(tree, name):
    """An item of the open menu (not the menu bar's item of the same name)."""
    items = [item for menu in tree.nodes("popup menu") if "showing" in menu["states"]
             for item in tree.nodes("menu item", menu) if item["name"] == name]
    return items[0] if items else None


def run(session, program):
    real = pathlib.Path(os.path.realpath(program))
    if os.access(real.parent, os.W_OK):
        raise Failure(f"this user may write to {real.parent}: run the check as another user")
    before = sorted(os.listdir(real.parent))
    config = pathlib.Path(session.env["XDG_CONFIG_HOME"])
    viewer = subprocess.Popen([program], env=session.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    session.processes.append(viewer)
    session.viewer = viewer
    window = session.main_window()
    session.x("xdotool", "windowactivate", "--sync", window)

    print(f"the Help menu finds the help file beside {real}")
    if not real.with_suffix(".chm").is_file():
        raise Failure(f"the package put no help file beside {real}")
    session.popup_then(["Right", "Right", "Down"], "Home")  # the Help menu, on its Help item
    session.wait_accessible("the Help menu's Help item enabled", lambda t: menu_item(
        t, "Help") is not None and "enabled" in menu_item(t, "Help")["states"])
    session.key("Escape", "Escape")

    print("File > Exit writes the settings under $XDG_CONFIG_HOME/lantavue/")
    session.x("xdotool", "windowactivate", "--sync", window)
    session.popup_then(["Down"], "Up", "Return")  # File > Exit, the last item
    try:
        code = viewer.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end at File > Exit")
    if code != 0:
        raise Failure(f"the program ended with {code}: {viewer.stderr.read().decode()}")
    settings = config / "lantavue" / "lantavue.ini"
    wait_for("the settings file", settings.is_file)
    if "[Lantavue]" not in settings.read_text(encoding="utf-8", errors="replace"):
        raise Failure(f"{settings} holds no [Lantavue] section")
    if sorted(os.listdir(real.parent)) != before:
        raise Failure(f"the program wrote beside itself in {real.parent}")


def main(program="lantavue"):
    found = shutil.which(program)
    if found is None:
        print(f"FAIL: {program} is not installed")
        return 1
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed, so there is no X server to test on")
            return SKIP
    with tempfile.TemporaryDirectory(prefix="lantavue-installed-") as root:
        session = Session(pathlib.Path(root), pathlib.Path(found))
        try:
            if not session.start_display():
                print("SKIP: Xvfb could not start an X server")
                return SKIP
            session.start_window_manager()
            why_not = session.start_accessibility()
            if why_not:
                print(f"SKIP: {why_not}")
                return SKIP
            run(session, found)
        except Failure as failure:
            print("FAIL:", failure)
            return 1
        finally:
            session.stop()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
