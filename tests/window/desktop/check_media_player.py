#!/usr/bin/env python3
"""The built viewer as the desktop's media player (MPRIS 2), driven as the desktop's panel and
media keys drive it: with `gdbus call` on a private session bus, the program on Qt's offscreen
platform with a folder of three pictures. PlayPause starts and pauses the show, Play, Pause
and Stop do only what the Run button's caption allows, Next and Previous step, Metadata names
the picture on screen, and PropertiesChanged arrives for each change (read with
`dbus-monitor`). Without a folder the player is stopped and can do nothing; Quit closes the
window through its close sequence, and a second copy of the program takes a name of its own.
Exits 77 (skipped), saying why, where no bus can start or gdbus or dbus-monitor is missing."""
import os
import pathlib
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent.parent / "support"))
from processes import SKIP, TIMEOUT, Failure, stop, wait_for  # noqa: E402
from session_bus import NoBus, SessionBus  # noqa: E402

NAME = "org.mpris.MediaPlayer2.lantavue"
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# The folder's pictures, in the order the viewer lists them (by type: JPEG, BMP, GIF, PNG).
PICTURES = [("b été.jpg", "jpeg/colour.jpg"), ("c.gif", "gif/global.gif"),
            ("a one.png", "png/rgb_8.png")]


class Desktop:
    def __init__(self, env):
        self.env = env

    def gdbus(self, *arguments, dest=NAME, path=PATH, check=True):
        run = subprocess.run(["gdbus", "call", "--session", "--dest", dest, "--object-path", path,
                              "--timeout", "5", *arguments],
                             env=self.env, capture_output=True, text=True)
        if check and run.returncode != 0:
            raise Failure(f"gdbus call {' '.join(arguments)}: {run.stderr.strip()}")
        return run.stdout.strip()

    def command(self, method, dest=NAME):
        self.gdbus("--method", f"{PLAYER}.{method}", dest=dest)

    def get(self, prop, interface=PLAYER):
        return self.gdbus("--method", "org.freedesktop.DBus.Properties.Get", interface, prop)

    def status(self):
        return re.fullmatch(r"\(<'(\w+)'>,\)", self.get("PlaybackStatus")).group(1)

    def shown(self):
        """The title and URL that Metadata names."""
        metadata = self.get("Metadata")
        title = re.search(r"'xesam:title': <'([^']*)'>", metadata)
        url = re.search(r"'xesam:url': <'([^']*)'>", metadata)
        return (title.group(1), url.group(1)) if title and url else None

    def names(self):
        return self.gdbus("--method", "org.freedesktop.DBus.ListNames",
                          dest="org.freedesktop.DBus", path="/org/freedesktop/DBus")

    def owned(self, name):
        return f"'{name}'" in self.names()


def expect(what, got, wanted):
    if got != wanted:
        raise Failure(f"{what}: got {got!r}, wanted {wanted!r}")


def start_viewer(app, pictures, env):
    command = [str(app)] + ([str(pictures)] if pictures else [])
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def read_until(process, done, seen):
    """Reads the process's output on from `seen` until done(text) or the time is up."""
    deadline = time.monotonic() + TIMEOUT
    while not done(seen.decode(errors="replace")):
        left = deadline - time.monotonic()
        ready, _, _ = select.select([process.stdout], [], [], max(0, left))
        chunk = os.read(process.stdout.fileno(), 65536) if ready else b""
        if not chunk:
            break
        seen += chunk
    return seen


def check_show(desktop, app, pictures, env):
    url = {name: "file://" + urllib.parse.quote(str(pictures / name)) for name, _ in PICTURES}
    shown = [(name, url[name]) for name, _ in PICTURES]

    # What the panel's player hears, from a monitor in place before the program starts: the
    # bus itself filters, so no signal can come before the monitor listens.
    monitor = subprocess.Popen(
        ["dbus-monitor", "--session", f"type='signal',path='{PATH}',"
         "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    # Its own connection's name is taken away as it becomes a monitor.
    seen = read_until(monitor, lambda text: "member=NameLost" in text, b"")
    viewer = start_viewer(app, pictures, env)
    try:
        wait_for("the player's name", lambda: desktop.owned(NAME))
        root = desktop.gdbus("--method", "org.freedesktop.DBus.Properties.GetAll",
                             "org.mpris.MediaPlayer2")
        for field in ("'Identity': <'Lantavue'>", "'DesktopEntry': <'lantavue'>",
                      "'CanQuit': <true>", "'CanRaise': <true>"):
            if field not in root:
                raise Failure(f"the root interface lacks {field}: {root}")
        wait_for("the folder's first picture", lambda: desktop.shown() == shown[0])
        expect("status with the folder open", desktop.status(), "Paused")
        for can in ("CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"):
            expect(can, desktop.get(can), "(<true>,)")

        # Pause and Stop do nothing while the show is paused.
        desktop.command("Pause")
        desktop.command("Stop")
        desktop.command("PlayPause")
        wait_for("the show to run", lambda: desktop.status() == "Playing")
        # Run steps on at once.
        expect("the first picture of the run", desktop.shown(), shown[1])
        # Play does nothing while it runs.
        desktop.command("Play")
        desktop.command("PlayPause")
        wait_for("the show to pause", lambda: desktop.status() == "Paused")
        expect("the picture after the pause", desktop.shown(), shown[1])

        desktop.command("Next")
        wait_for("Next", lambda: desktop.shown() == shown[2])
        desktop.command("Next")
        wait_for("Next past the end", lambda: desktop.shown() == shown[0])
        desktop.command("Previous")
        wait_for("Previous", lambda: desktop.shown() == shown[2])

        desktop.command("Play")
        wait_for("Play", lambda: desktop.status() == "Playing")
        desktop.command("Stop")
        wait_for("Stop", lambda: desktop.status() == "Paused")
        if viewer.poll() is not None:
            raise Failure(f"the program ended with {viewer.returncode}")

        # Every change reached the monitor as it happened: the folder opened, the run and its
        # first step, the pause, Next, Next, Previous, Play and its step, Stop.
        wanted_statuses = ["Paused", "Playing", "Paused", "Playing", "Paused"]
        wanted_urls = [url[n] for n in ("b été.jpg", "c.gif", "a one.png", "b été.jpg",
                                        "a one.png", "b été.jpg")]
        def signalled(text):
            return (re.findall(r'string "PlaybackStatus"\s+variant\s+string "(\w+)"', text),
                    re.findall(r'string "xesam:url"\s+variant\s+string "([^"]*)"', text))

        def complete(text):
            statuses, urls = signalled(text)
            return len(statuses) >= len(wanted_statuses) and len(urls) >= len(wanted_urls)

        seen = read_until(monitor, complete, seen)
        statuses, urls = signalled(seen.decode(errors="replace"))
        expect("PlaybackStatus as signalled", statuses, wanted_statuses)
        expect("pictures as signalled", urls, wanted_urls)
    finally:
        stop(viewer)
        stop(monitor)


def check_quit(desktop, app, env):
    # Without a folder nothing runs and nothing asks to be saved at the close.
    first = start_viewer(app, None, env)
    second = None
    try:
        wait_for("the player's name", lambda: desktop.owned(NAME))
        expect("status with no folder", desktop.status(), "Stopped")
        for can in ("CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"):
            expect(can, desktop.get(can), "(<false>,)")
        desktop.command("PlayPause")
        desktop.command("Next")
        expect("Metadata with nothing shown", desktop.get("Metadata"), "(<@a{sv} {}>,)")
        expect("status after PlayPause with no folder", desktop.status(), "Stopped")

        # A second copy is a player of its own beside the first.
        second = start_viewer(app, None, env)
        instance = f"{NAME}.instance{second.pid}"
        wait_for("the second copy's name", lambda: desktop.owned(instance))
        desktop.gdbus("--method", "org.mpris.MediaPlayer2.Quit", dest=instance)
        try:
            second.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the second copy did not end at Quit")

        # Quit runs the close sequence, which writes the settings.
        settings = app.parent / "lantavue.ini"
        settings.unlink(missing_ok=True)
        desktop.gdbus("--method", "org.mpris.MediaPlayer2.Quit")
        try:
            code = first.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end at Quit")
        expect("the program's exit status", code, 0)
        if not settings.is_file() or "[Lantavue]" not in settings.read_text(encoding="utf-8"):
            raise Failure("the close sequence did not write the settings")
        wait_for("the name given up", lambda: not desktop.owned(NAME))
    finally:
        stop(first)
        if second:
            stop(second)


def missing_tool(tools):
    """Says which of the (tool, package) pairs is not installed, or gives None."""
    for tool, package in tools:
        if shutil.which(tool) is None:
            return f"{tool} is not installed (package {package})"
    return None


class Stage:
    """One run's own folder: a copy of the program, so that the settings file it writes beside
    itself is the run's; a folder of pictures copied from the fixtures; a home and a runtime
    folder, where the session bus has its socket."""

    def __init__(self, root, program, fixtures, pictures):
        self.root = pathlib.Path(root)
        self.app = self.root / "app" / "lantavue"
        self.app.parent.mkdir()
        shutil.copy(program, self.app)
        self.pictures = self.root / "pictures"
        self.pictures.mkdir()
        for name, source in pictures:
            shutil.copy(pathlib.Path(fixtures) / source, self.pictures / name)
        self.runtime = self.root / "runtime"
        self.runtime.mkdir(mode=0o700)

    def environment(self, bus, platform, **more):
        env = bus.environment()
        env.update({"QT_QPA_PLATFORM": platform, "HOME": str(self.root),
                    "XDG_CONFIG_HOME": str(self.root / ".config"),
                    "XDG_RUNTIME_DIR": str(self.runtime), "LANG": "C.UTF-8", **more})
        return env


def main(program, fixtures):
    why = missing_tool((("gdbus", "libglib2.0-bin"), ("dbus-monitor", "dbus-bin")))
    if why:
        print(f"skipped: {why}")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        stage = Stage(folder, program, fixtures, PICTURES)
        try:
            bus = SessionBus(stage.runtime)
        except NoBus as why:
            print(f"skipped: {why}")
            return SKIP
        with bus:
            env = stage.environment(bus, "offscreen")
            desktop = Desktop(env)
            try:
                check_show(desktop, stage.app, stage.pictures, env)
                check_quit(desktop, stage.app, env)
            except Failure as failure:
                print(f"FAILED: {failure}")
                return 1
    print("the desktop's player controls drive the show")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
