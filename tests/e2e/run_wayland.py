#!/usr/bin/env python3
"""End-to-end run of the built viewer as a native Wayland client.

Starts a headless weston (its own runtime folder, mode 0700, and socket) whose one keyboard is
the module built beside this suite (weston_input.c), and runs the program in a session that
looks like a Wayland desktop's: no X server at all, so Qt has no platform but Wayland. Through
that keyboard it steps with the list's arrow keys, enters full-screen mode from the View menu
and leaves it with Escape, once from a normal window and once from one the compositor
maximised, and leaves by File > Exit, answering the question that follows in its own window. What the program did is read through AT-SPI, as a screen
reader reads it (the status bar, the window's size), and from the settings file it writes at
close. A Wayland client cannot place its window, so sizes are compared, never positions.

Exits 77 (skipped), saying why, where weston, its keyboard module or AT-SPI cannot be had."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))
from run_e2e import SKIP, TIMEOUT, Failure, Session, read_text, wait_for  # noqa: E402

OUTPUT = (1280, 1024)
# Linux input key codes (linux/input-event-codes.h).
KEY = {"Escape": 1, "Return": 28, "alt": 56, "shift": 42, "super": 125, "m": 50, "Up": 103,
       "Down": 108, "Right": 106, "Tab": 15, "space": 57}


class WaylandSession(Session):
    def start_compositor(self, module):
        """Starts weston on a socket of its own; returns why it cannot run, or None."""
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700)
        home = self.root / "home"
        (home / ".config").mkdir(parents=True)
        fifo = self.root / "keyboard"
        os.mkfifo(fifo)
        # No key repeats: a key held while the program answers stays one key.
        config = self.root / "weston.ini"
        config.write_text("[core]\nidle-time=0\n[keyboard]\nrepeat-rate=0\n")
        socket = f"lantavue-e2e-{os.getpid()}"
        log = self.root / "weston.log"
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_RUNTIME_DIR": str(runtime),
            "LANG": "C.UTF-8",
            # Qt's own dialogs and style, whatever desktop the machine has.
            "QT_QPA_PLATFORMTHEME": "",
        }
        # The sanitizer build's settings reach the program (its CMake entry says why it leaves
        # out the client buffer integration).
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS",
                     "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={socket}",
             f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", f"--config={config}",
             f"--modules={module}", f"--log={log}"],
            env=dict(self.env, LANTAVUE_WESTON_INPUT=str(fifo)), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(weston)
        try:
            wait_for("weston's socket",
                     lambda: weston.poll() is not None or (runtime / socket).exists())
        except Failure:
            pass
        if weston.poll() is not None or not (runtime / socket).exists():
            tail = log.read_text(errors="replace").strip().splitlines()[-3:] \
                if log.exists() else []
            return "weston did not start: " + (" / ".join(tail) or "no log")
        # A session as a Wayland desktop starts its programs in: Qt chooses Wayland itself.
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["XDG_SESSION_TYPE"] = "wayland"
        self.keyboard = open(fifo, "w", buffering=1)
        return None

    def stop(self):
        if getattr(self, "keyboard", None):
            self.keyboard.close()
        super().stop()

    def key(self, *keys, held_until=None):
        """Presses the keys together and lets them go, as a hand does: after a moment, or once
        held_until() holds. A menu opened by a key takes the keyboard only while that key is
        down, as the compositor checks the grab against the key's press."""
        for name in keys:
            self.keyboard.write(f"key {KEY[name]} 1\n")
        if held_until:
            wait_for(f"{'+'.join(keys)} to take effect", held_until)
        else:
            time.sleep(0.05)
        for name in reversed(keys):
            self.keyboard.write(f"key {KEY[name]} 0\n")
        time.sleep(0.05)

    def window(self):
        """The main window as the accessibility bus shows it."""
        tree = self.accessible_tree()
        frames = [n for n in tree.root["children"] if n["role"] == "frame"] if tree else []
        return frames[0] if frames else None

    def window_size(self):
        window = self.window()
        return tuple(window["extents"][2:]) if window else None

    def wait_size(self, what, probe):
        try:
            return wait_for(what, lambda: (lambda size: size if size and probe(size) else None)(
                self.window_size()))
        except Failure:
            raise Failure(f"timed out waiting for {what}: the window is {self.window_size()}")

    def menu_open(self):
        tree = self.accessible_tree()
        return tree and any(self.showing(n) for n in tree.nodes("popup menu"))

    @staticmethod
    def showing(node):
        return "showing" in node["states"]

    def full_screen_from_the_view_menu(self):
        # Alt puts the menu bar into keyboard mode on File; Right moves to View, Down opens it.
        self.key("alt")
        self.key("Right")
        self.key("Down", held_until=self.menu_open)
        self.key("Return")  # Full Screen, the first item
        self.wait_size("full-screen mode", lambda size: size == OUTPUT)


def run(session, fixtures):
    pictures = session.root / "pictures"
    pictures.mkdir()
    for source, name in (("png/rgb_8.png", "harbour.png"), ("jpeg/colour.jpg", "boats.jpg"),
                         ("gif/global.gif", "sunset.gif")):
        shutil.copy(fixtures / source, pictures / name)
    app = session.root / "app"
    app.mkdir()
    shutil.copy(session.program, app / "lantavue")
    viewer = subprocess.Popen([str(app / "lantavue"), str(pictures)], env=session.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    session.processes.append(viewer)
    session.viewer = viewer

    print("start: the window opens, with the folder listed")
    tree = session.wait_accessible("the window with the list's three rows",
                                   lambda t: len(t.list_rows()) == 3 and any(
                                       n["name"] == "Lantavue" and "active" in n["states"]
                                       for n in t.root["children"]))
    rows = [name for name, _ in tree.list_rows()]
    session.wait_accessible("the first entry shown",
                            lambda t: t.status_texts()[:1] == [str(pictures / rows[0])])

    print("step with the arrow keys in the list, through the compositor's keyboard")
    session.key("Down")
    session.key("Down")
    session.wait_accessible("the third entry shown",
                            lambda t: t.status_texts()[:1] == [str(pictures / rows[2])])

    print("full screen from the View menu, left by Escape: the size comes back")
    normal = session.window_size()
    session.full_screen_from_the_view_menu()
    session.key("Escape")
    session.wait_size(f"the window back at {normal}", lambda size: size == normal)

    print("maximised by the compositor, then full screen and Escape: maximised again")
    session.key("super", "shift", "m")  # the desktop shell's binding
    maximised = session.wait_size("the window maximised",
                                  lambda size: size[0] > normal[0] and size[1] > normal[1])
    session.full_screen_from_the_view_menu()
    session.key("Escape")
    session.wait_size(f"the window maximised again at {maximised}",
                      lambda size: size == maximised)

    print("File > Exit, answering No to the playlist question; the settings name the folder "
          "and the entry shown")
    session.key("alt")
    session.key("Down", held_until=session.menu_open)
    session.key("Up")  # Exit, the last item
    session.key("Return")
    # The steps changed the folder's playlist, so the close asks whether to save it.
    question = {"title": "Confirm", "texts": ["Do you want to save the playlist?"],
                "buttons": ["Yes", "No", "Cancel"]}
    session.wait_accessible("the close question", lambda t: t.message_boxes() == [question])
    session.key("Tab")  # from Yes, the default, to No
    session.key("space")
    try:
        code = viewer.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        tree = session.accessible_tree()
        raise Failure("the program did not end at File > Exit; open: "
                      f"{tree.message_boxes() if tree else None}, menus: "
                      f"{[n['name'] for n in tree.nodes('menu item') if session.showing(n)]}")
    if code != 0:
        raise Failure(f"the program ended with {code}: {viewer.stderr.read().decode()}")
    settings = read_text(app / "lantavue.ini")
    if f"Folder={pictures}\n" not in settings or "Count=2\n" not in settings:
        raise Failure(f"the settings written at close hold:\n{settings}")


def main(program, fixtures, module=""):
    if shutil.which("weston") is None:
        print("SKIP: weston is not installed, so there is no Wayland compositor to test on")
        return SKIP
    if not module or not pathlib.Path(module).is_file():
        print("SKIP: the compositor's keyboard module was not built (libweston-10-dev)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="lantavue-wayland-") as root:
        session = WaylandSession(pathlib.Path(root), pathlib.Path(program))
        try:
            why_not = session.start_compositor(module)
            if not why_not:
                why_not = session.start_accessibility()
            if why_not:
                print(f"SKIP: {why_not}")
                return SKIP
            run(session, pathlib.Path(fixtures))
        except Failure as failure:
            print("FAIL:", failure)
            return 1
        finally:
            session.stop()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
