#!/usr/bin/env python3
"""The X server's own screen saver held off while a show runs: the built viewer on an X server
of its own (Xvfb), through the xcb platform and on a private session bus, its show started and
paused with the desktop's player controls (gdbus). The server's screen saver is set to start
after one second of idleness; while the show runs it must not start, and once the show pauses
it must. Read with the MIT-SCREEN-SAVER extension's query through ctypes. Exits 77 (skipped),
saying why, where no X server or no session bus can start."""
import ctypes
import ctypes.util
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent.parent / "support"))
from check_media_player import NAME, PICTURES, Desktop, Stage, missing_tool  # noqa: E402
from processes import SKIP, Failure, start_xvfb, stop, wait_for  # noqa: E402
from session_bus import NoBus, SessionBus  # noqa: E402

# The screen saver's states as the extension reports them.
SAVER_OFF, SAVER_ON = 0, 1
IDLE_SECONDS = 1


class ScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]


class XServer:
    """A connection of the test's own, which also keeps the server from resetting its screen
    saver's settings, as it does when its last client leaves."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xss = ctypes.CDLL(ctypes.util.find_library("Xss") or "libXss.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        for name in ("XSetScreenSaver", "XForceScreenSaver", "XFlush", "XCloseDisplay"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p] + (
                [ctypes.c_int] * 4 if name == "XSetScreenSaver" else
                [ctypes.c_int] if name == "XForceScreenSaver" else [])
        self.xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                   ctypes.POINTER(ScreenSaverInfo)]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure(f"cannot open the display {display}")

    def start_saver_after(self, seconds):
        # No blanking preferred, exposures allowed: the server's own saver, as plain as can be.
        self.x11.XSetScreenSaver(self.display, seconds, 0, 0, 1)
        self.x11.XFlush(self.display)

    def reset_idle(self):
        self.x11.XForceScreenSaver(self.display, 0)
        self.x11.XFlush(self.display)

    def saver_state(self):
        info = ScreenSaverInfo()
        self.xss.XScreenSaverQueryInfo(self.display, self.x11.XDefaultRootWindow(self.display),
                                       ctypes.byref(info))
        return info.state

    def close(self):
        self.x11.XCloseDisplay(self.display)


def check(desktop, server, viewer):
    wait_for("the player's name", lambda: desktop.owned(NAME))
    wait_for("the folder's first picture", lambda: desktop.shown())
    server.start_saver_after(IDLE_SECONDS)
    # The saver starts on this server when nothing holds it off.
    server.reset_idle()
    wait_for("the screen saver with no show", lambda: server.saver_state() == SAVER_ON, 5)

    desktop.command("PlayPause")
    wait_for("the show to run", lambda: desktop.status() == "Playing")
    server.reset_idle()
    time.sleep(IDLE_SECONDS + 1)
    if server.saver_state() != SAVER_OFF:
        raise Failure("the screen saver started while the show ran")

    desktop.command("PlayPause")
    wait_for("the show to pause", lambda: desktop.status() == "Paused")
    server.reset_idle()
    wait_for("the screen saver once the show paused", lambda: server.saver_state() == SAVER_ON, 5)
    if viewer.poll() is not None:
        raise Failure(f"the program ended with {viewer.returncode}")


def main(program, fixtures):
    why = missing_tool((("Xvfb", "xvfb"), ("gdbus", "libglib2.0-bin")))
    if why:
        print(f"skipped: {why}")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        stage = Stage(folder, program, fixtures, PICTURES)
        xvfb, display = start_xvfb(800, 600)
        if not xvfb:
            print("skipped: no X server could start (Xvfb)")
            return SKIP
        try:
            try:
                bus = SessionBus(stage.runtime)
            except NoBus as why:
                print(f"skipped: {why}")
                return SKIP
            with bus:
                env = stage.environment(bus, "xcb", DISPLAY=display)
                server = XServer(display)
                viewer = subprocess.Popen([str(stage.app), str(stage.pictures)], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    check(Desktop(env), server, viewer)
                except Failure as failure:
                    print(f"FAILED: {failure}")
                    return 1
                finally:
                    stop(viewer)
                    server.close()
        finally:
            stop(xvfb)
    print("the X server's screen saver waits while the show runs")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
