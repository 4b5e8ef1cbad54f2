#!/usr/bin/env python3
"""End-to-end run of the built viewer on a real X server with real input.

Starts Xvfb on a free display (the server picks it) and openbox as the window manager, runs the
program through the xcb platform and drives it with xdotool: a folder chosen in the real folder
dialog, steps with the list's arrow keys, the rename box opened (its whole title shown in the
window manager's title bar) and cancelled, full-screen mode entered and left by Escape and by
the View menu (the outer bounds must come back exactly), Stretch Small Images toggled on and off
from the File menu (the small picture redrawn enlarged and back, read from dumps of the window),
a playlist saved through the real save dialog, and the window closed with the playlist question
answered Yes (the question's frame placed by the window's). Then, each in a program of its own:
End in the list and Save Image As, confirmed with the replace question (the shown picture's file
rewritten, no other touched), and a playlist with a 64 MB name opened from the command line (the
time, the peak memory and a step by the Down key). Otherwise what the program did is read back
from the files it wrote, and, in a D-Bus session of the run's own, from what a screen reader
reads through AT-SPI (the controls' names, the list's rows, the status bar, the message boxes,
the save dialog's fields). Exits 77 (skipped) when no X server can be started; the screen
reader's checks alone are skipped, saying why, where AT-SPI cannot start."""
import collections
import json
import os
import pathlib
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
# The run leaves nothing in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "support"))
from accessible_tree import NOT_FOUND, AccessibleTree  # noqa: E402
from processes import SKIP, TIMEOUT, Failure, start_xvfb, wait_for  # noqa: E402
# The X server's screen.
SCREEN = (0, 0, 1280, 1024)
# The picture area's colour with no settings file: the application workspace's.
WORKSPACE_GREY = 0xABABAB
# A hostile playlist's entry, far longer than any file name can be.
HUGE_NAME_BYTES = 64 << 20
# Opening that playlist has a budget of 5 s and 1.5 GB. Machines vary, so the check fails only
# well beyond it and prints its figures either way.
OPEN_LIMIT_SECONDS = 20.0
PEAK_LIMIT_BYTES = 3 << 30
# How long a step may take to show before the window counts as frozen.
STEP_LIMIT_SECONDS = 5.0




class Session:
    def __init__(self, root, program):
        self.root = root
        self.processes = []
        self.env = None
        self.program = program
        self.viewer = None
        # The Python that reads the accessibility bus, once that bus runs.
        self.reader = None

    # --- the X server and the window manager -------------------------------------------
    def start_display(self):
        xvfb, display = start_xvfb(SCREEN[2], SCREEN[3])
        if xvfb is None:
            return False
        self.processes.append(xvfb)
        home = self.root / "home"
        (home / ".config").mkdir(parents=True)
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": display,
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_RUNTIME_DIR": str(runtime),
            "LANG": "C.UTF-8",
            # Qt's own dialogs, whatever desktop the machine has.
            "QT_QPA_PLATFORM": "xcb",
            "QT_QPA_PLATFORMTHEME": "",
        }
        # A sanitizer build's settings reach the program under test.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        return True

    def start_window_manager(self):
        self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        wait_for("the window manager", lambda: "window id" in self.x(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))

    # --- the accessibility bus ---------------------------------------------------------
    def start_accessibility(self):
        """A D-Bus session of this session's own, held open by dbus-run-session until stop(),
        with the accessibility bus started in it; the programs started afterwards keep their
        accessibility on and can be read as a screen reader reads them. Its sockets lie in this
        session's own runtime folder, so that two runs at once do not share one. Returns why it
        cannot run, or None."""
        for tool in ("dbus-run-session", "dbus-send"):
            if shutil.which(tool) is None:
                return f"{tool} is not installed"
        reader = next((python for python in dict.fromkeys((sys.executable, "/usr/bin/python3"))
                       if subprocess.run([python, "-c", "import pyatspi"],
                                         capture_output=True).returncode == 0), None)
        if reader is None:
            return "no Python here has pyatspi (python3-pyatspi)"
        # The holder prints the session's address and lives until its input is closed.
        bus = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        ready, _, _ = select.select([bus.stdout], [], [], TIMEOUT)
        address = bus.stdout.readline().strip() if ready else ""
        if not address:
            return "dbus-run-session started no session bus"
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The accessibility bus starts when first asked for; a program finds it at start.
        started = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                 env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        if started.returncode != 0:
            del self.env["DBUS_SESSION_BUS_ADDRESS"]
            return f"the accessibility bus did not start: {started.stderr.strip()}"
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.reader = reader
        return None

    def accessible_tree(self):
        """The program's accessible objects as a screen reader reads them now."""
        try:
            result = subprocess.run([self.reader, str(HERE / "accessible_tree.py"),
                                     str(self.viewer.pid)], env=self.env, capture_output=True,
                                    text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the accessible tree could not be read within {TIMEOUT:.0f} s")
        if result.returncode == NOT_FOUND:
            return None
        if result.returncode != 0:
            raise Failure(f"reading the accessible tree: {result.stderr.strip()}")
        return AccessibleTree(json.loads(result.stdout))

    def wait_accessible(self, what, probe, timeout=TIMEOUT):
        """Polls the accessible tree until probe(tree) holds, and gives that tree."""
        last = []

        def read():
            last[:] = [self.accessible_tree()]
            return last[0] if last[0] is not None and probe(last[0]) else None
        try:
            return wait_for(what, read, timeout)
        except Failure:
            shown = json.dumps(last[0].root, indent=1)[:4000] if last and last[0] else "nothing"
            raise Failure(f"timed out waiting for {what}; the tree read:\n{shown}")

    def stop(self):
        for process in reversed(self.processes):
            # A process that ends when its input closes is told so first.
            if process.stdin is not None and process.poll() is None:
                process.stdin.close()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    pass
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # --- X helpers ---------------------------------------------------------------------
    def x(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout

    def windows(self, name):
        return self.x("xdotool", "search", "--onlyvisible", "--name", name,
                      check=False).split()

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "40", *keys)

    def inner_bounds(self, window):
        info = self.x("xwininfo", "-id", window)
        value = lambda label: int(info.split(label + ":")[1].split()[0])
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    def frame_extents(self, window):
        """The left, right, top and bottom widths of the window manager's frame."""
        extents = self.x("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False)
        return tuple(int(v) for v in extents.split("=")[1].split(",")) \
            if "=" in extents else (0, 0, 0, 0)

    def outer_bounds(self, window):
        """The window's frame on screen: its inner geometry widened by the frame extents that
        the window manager publishes."""
        x, y, width, height = self.inner_bounds(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def title_ink(self, window):
        """How many pixels of the window's title bar differ from the bar's own colour in their
        row: the title's letters, the icon and the buttons' glyphs. A wider window only makes
        the bar longer, so the count stays the same while the whole title shows."""
        tree = self.x("xwininfo", "-id", window, "-tree")
        frame = tree.split("Parent window id: ")[1].split()[0]
        width, height, pixels = xwd_image(self.x_bytes("xwd", "-silent", "-id", frame))
        ink = 0
        for y in range(min(self.frame_extents(window)[2], height)):
            row = pixels[y * width:(y + 1) * width]
            ink += width - row.count(collections.Counter(row).most_common(1)[0][0])
        return ink

    def wait_bounds(self, window, expected, what):
        try:
            wait_for(what, lambda: self.outer_bounds(window) == expected, timeout=5)
        except Failure:
            raise Failure(f"{what}: outer bounds {self.outer_bounds(window)}, "
                          f"expected {expected}")

    # --- the program -------------------------------------------------------------------
    def start_program(self, folder, *arguments):
        """Starts a copy of the program kept in a new folder, where it writes its settings file,
        so that it starts without one. Its error output goes to a file there: a pipe that
        nobody reads while the run waits could hold the program up."""
        folder.mkdir()
        shutil.copy(self.program, folder / "lantavue")
        with open(folder / "errors.txt", "wb") as errors:
            viewer = subprocess.Popen([str(folder / "lantavue"), *map(str, arguments)],
                                      env=self.env, stdout=subprocess.DEVNULL, stderr=errors)
        self.processes.append(viewer)
        self.viewer = viewer
        return viewer

    def end_program(self):
        """Ends the program without its close questions; what it did is read from its files."""
        if self.viewer is not None and self.viewer.poll() is None:
            self.viewer.terminate()
            try:
                self.viewer.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.viewer.kill()
                self.viewer.wait()

    def peak_memory(self):
        """The most memory the program has held in RAM so far, in bytes (VmHWM)."""
        try:
            status = pathlib.Path(f"/proc/{self.viewer.pid}/status").read_text()
        except OSError:
            raise Failure("the program ended")
        return int(status.split("VmHWM:")[1].split()[0]) * 1024

    def main_window(self):
        return self.dialog("Lantavue")

    def dialog(self, title):
        """A window by its whole title, as the window manager shows it (_NET_WM_NAME, which
        xdotool's search does not look at alone): nothing may be appended to the program's own
        titles."""
        window = wait_for(f"the window '{title}'", lambda: self.windows(exact_name(title)))[0]
        shown = self.x("xdotool", "getwindowname", window).rstrip("\n")
        if shown != title:
            raise Failure(f"the window '{title}' is titled '{shown}'")
        return window

    def program_windows(self):
        return set(self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.viewer.pid),
                          check=False).split())

    def popup_then(self, opener, *keys):
        """Opens a menu from the menu bar with the keyboard and, once it is on screen, moves
        through it; Alt alone puts the menu bar into keyboard mode on File."""
        before = self.program_windows()
        self.key("alt", *opener)
        wait_for("the menu", lambda: self.program_windows() - before)
        self.key(*keys)

    def type_into_dialog(self, title, text):
        dialog = self.dialog(title)
        self.x("xdotool", "windowactivate", "--sync", dialog)
        self.x("xdotool", "type", "--delay", "5", text)
        self.key("Return")
        wait_for(f"the window '{title}' to close", lambda: not self.windows(exact_name(title)))

    def colour_count(self, window, rgb):
        """How many pixels of the window's contents have the colour, read from an xwd dump."""
        return xwd_pixels(self.x_bytes("xwd", "-silent", "-id", window)).count(rgb)

    def x_bytes(self, *command):
        result = subprocess.run(command, env=self.env, capture_output=True)
        if result.returncode != 0:
            raise Failure(f"{' '.join(command)}: {result.stderr.decode().strip()}")
        return result.stdout

    def click_first_list_row(self, window):
        # The list sits below the menu bar at the window's left; its first row is 14 px high.
        x, y, _, _ = self.inner_bounds(window)
        self.x("xdotool", "mousemove", str(x + 60), str(y + 30), "click", "1")


def exact_name(title):
    """A pattern for xdotool's extended regular expressions that matches the title alone."""
    return "^" + "".join("\\" + c if c in "[](){}.*+?^$|\\" else c for c in title) + "$"


def xwd_image(dump):
    """The width, height and pixels (rows top to bottom, as 0xRRGGBB values) of an xwd dump of
    a true-colour window of 24 or 32 bits per pixel (a window manager's frame has 24)."""
    header = struct.unpack(">25I", dump[:100])
    header_size, bits_per_pixel, bytes_per_line = header[0], header[11], header[12]
    width, height, byte_order, colours = header[4], header[5], header[7], header[19]
    if bits_per_pixel not in (24, 32):
        raise Failure(f"xwd gave {bits_per_pixel} bits per pixel")
    size = bits_per_pixel // 8
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    start = header_size + 12 * colours
    little = byte_order == 0
    pixels = []
    for y in range(height):
        row = dump[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
        values = struct.unpack(f"{'<' if little else '>'}{width}I", row) if size == 4 else \
            (int.from_bytes(row[x:x + 3], "little" if little else "big")
             for x in range(0, 3 * width, 3))
        for value in values:
            pixels.append(((value & red_mask) // (red_mask & -red_mask) << 16)
                          | ((value & green_mask) // (green_mask & -green_mask) << 8)
                          | (value & blue_mask) // (blue_mask & -blue_mask))
    return width, height, pixels


def xwd_pixels(dump):
    return xwd_image(dump)[2]


def check_whole_title(session, window):
    """The window manager shows the window's whole title: the title bar holds as much ink as
    when the window is made twice as wide (as far as the screen allows)."""
    ink = session.title_ink(window)
    x, _, width, height = session.inner_bounds(window)
    wide = min(2 * width, SCREEN[2] - x - sum(session.frame_extents(window)[:2]))
    session.x("xdotool", "windowsize", window, str(wide), str(height))
    wait_for("the window widened", lambda: session.inner_bounds(window)[2] == wide)
    try:
        wait_for("the title bar redrawn", lambda: session.title_ink(window) == ink, timeout=3)
    except Failure:
        raise Failure(f"the title of '{session.x('xdotool', 'getwindowname', window).strip()}' "
                      f"is cut short at its width of {width}: its bar's ink is {ink} at that "
                      f"width and {session.title_ink(window)} at {wide}")


def check_what_a_screen_reader_reads(session, pictures):
    """Every control by its name, the list's rows with their check marks and the status bar's
    texts, as a screen reader reads them; entry 2 of the folder is shown."""
    tree = session.wait_accessible("the list's three rows", lambda t: len(t.list_rows()) == 3)
    buttons = tree.buttons()
    if "" in buttons:
        raise Failure(f"a button has no name: {buttons}")
    for name, count in (("Picture Folder", 1), ("Rewind to start", 1), ("Previous", 1),
                        ("Next", 1), ("Forward to end", 1), ("Rotate Image", 2), ("Run", 1),
                        ("Set interval between pictures", 1), ("Close", 1)):
        if buttons.count(name) != count:
            raise Failure(f"{count} button(s) should be named '{name}': {buttons}")
    for name, role in (("Interval (sec)", "spin button"), ("Picture", None)):
        if not tree.named(name, role):
            raise Failure(f"nothing {role or ''} is named '{name}'")
    rows = tree.list_rows()
    if sorted(rows) != sorted((p.name, True) for p in pictures.iterdir()):
        raise Failure(f"the list's rows read {rows}")
    shown = str(pictures / rows[2][0])
    session.wait_accessible(f"the status bar to name {shown}",
                            lambda t: t.status_texts()[:1] == [shown])


def read_text(path):
    return path.read_bytes().decode("utf-8").replace("\r\n", "\n")


def run(session, fixtures):
    root = session.root
    pictures = root / "pictures"
    pictures.mkdir()
    for source, name in (("png/rgb_8.png", "harbour.png"), ("jpeg/colour.jpg", "boats.jpg"),
                         ("gif/global.gif", "sunset.gif")):
        shutil.copy(fixtures / source, pictures / name)
    # A copy of the program, so the settings file it writes beside itself is ours to read.
    app = root / "app"
    app.mkdir()
    shutil.copy(session.program, app / "lantavue")
    viewer = subprocess.Popen([str(app / "lantavue")], env=session.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    session.processes.append(viewer)
    session.viewer = viewer

    print("start")
    window = session.main_window()
    session.x("xdotool", "windowactivate", "--sync", window)

    print("choose a folder through the folder dialog")
    session.popup_then(["Down"], "Return")  # File > Open Picture Folder...
    session.type_into_dialog("Select folder", str(pictures))
    session.x("xdotool", "windowactivate", "--sync", window)

    print("step with the arrow keys in the list")
    session.click_first_list_row(window)  # shows entry 0
    session.key("Down", "Down")  # Next, Next: entry 2

    if session.reader:
        print("what a screen reader reads: the buttons, the list and the status bar")
        check_what_a_screen_reader_reads(session, pictures)

    print("the rename box shows its whole title")
    session.popup_then(["Down"], *["Down"] * 5, "Return")  # File > Rename Image...
    box = session.dialog("Rename Image")
    check_whole_title(session, box)
    session.key("Escape")  # Cancel: the picture keeps its name
    wait_for("the rename box to close", lambda: not session.windows(exact_name("Rename Image")))
    session.x("xdotool", "windowactivate", "--sync", window)

    print("the list's menu from the keyboard: the Menu key and Shift+F10")
    for keys in ("Menu", "shift+F10"):
        before = session.program_windows()
        session.key(keys)
        wait_for(f"the list's menu on {keys}", lambda: session.program_windows() - before)
        session.key("Escape")
        wait_for("the list's menu to close", lambda: not session.program_windows() - before)

    print("full screen, left by Escape and by the View menu")
    session.x("xdotool", "windowsize", window, "758", "535")
    session.x("xdotool", "windowmove", window, "91", "90")
    wait_for("the window moved and sized by the window manager",
             lambda: session.outer_bounds(window)[2:] == (760, 560))
    saved = session.outer_bounds(window)
    for leave in ("Escape", "the View menu"):
        session.x("xdotool", "windowactivate", "--sync", window)
        session.popup_then(["Right", "Down"], "Return")  # View > Full Screen
        session.wait_bounds(window, SCREEN, "full-screen mode")
        if leave == "Escape":
            session.key("Escape")
        else:
            # Down reaches Exit Full Screen whether or not Full Screen is disabled there.
            session.popup_then(["Right", "Down"], "Down", "Return")
        session.wait_bounds(window, saved, f"leaving full-screen mode by {leave}")

    print("Stretch Small Images: the small picture enlarged at once, and back")
    # The shown entry is harbour.png, 13 x 11, in the middle of the workspace-grey area.
    session.x("xdotool", "windowactivate", "--sync", window)
    background = session.colour_count(window, WORKSPACE_GREY)
    for step in ("on", "off"):
        # File: Up from the first item wraps to Exit, then Printer Setup, Print, Background
        # Colour, Ignore Missing Pictures, Stretch Small Images.
        session.popup_then(["Down"], *["Up"] * 6, "Return")
        if step == "on":
            wait_for("the picture enlarged",
                     lambda: session.colour_count(window, WORKSPACE_GREY) < background // 2)
        else:
            wait_for("the picture back at its own size",
                     lambda: session.colour_count(window, WORKSPACE_GREY) == background)

    print("save the playlist through the save dialog")
    lists = root / "lists"
    lists.mkdir()
    session.x("xdotool", "windowactivate", "--sync", window)
    # File: Open Picture Folder, Open Playlist, Save Playlist, Save Playlist As...
    session.popup_then(["Down"], "Down", "Down", "Down", "Return")
    session.type_into_dialog("Save As", str(lists / "harbour.lst"))
    playlist = lists / "harbour.lst"
    wait_for("the playlist file", playlist.exists)
    text = read_text(playlist)
    names = sorted(p.name for p in pictures.iterdir())
    expected_entries = "".join(f"{n}=1\n" for n in names)
    if f"[PlaylistFolder]\nFolder={pictures}\n[PlayCount]\nCount=2\n[Playlist]\n" not in text:
        raise Failure(f"the saved playlist holds:\n{text}")
    listed = sorted(line for line in text.split("[Playlist]\n")[1].splitlines(keepends=True))
    if "".join(listed) != expected_entries:
        raise Failure(f"the saved playlist lists:\n{text}")

    print("close, answering Yes to the playlist question")
    session.x("xdotool", "windowactivate", "--sync", window)
    session.click_first_list_row(window)  # entry 0
    session.key("Down")  # Next: entry 1, and the playlist is changed
    session.popup_then(["Down"], "Up", "Return")  # File > Exit, the last item
    confirm = session.dialog("Confirm")
    # The question's outer frame, title bar included, sits near the middle of the window's.
    x, y, width, height = session.outer_bounds(window)
    place = (x + width // 2 - 150, y + height // 2 - 100)
    try:
        wait_for("the question's frame placed",
                 lambda: session.outer_bounds(confirm)[:2] == place, timeout=5)
    except Failure:
        raise Failure(f"the question's frame is at {session.outer_bounds(confirm)[:2]}, "
                      f"expected {place} for the window's frame at {(x, y, width, height)}")
    if session.reader:
        question = {"title": "Confirm", "texts": ["Do you want to save the playlist?"],
                    "buttons": ["Yes", "No", "Cancel"]}
        session.wait_accessible("the close question read as a message box",
                                lambda t: t.message_boxes() == [question])
    session.x("xdotool", "windowactivate", "--sync", confirm)
    session.key("Return")  # Yes, the default button
    try:
        code = viewer.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after the question was answered")
    if code != 0:
        raise Failure(f"the program ended with {code}: {viewer.stderr.read().decode()}")
    if "Count=1\n" not in read_text(playlist):
        raise Failure(f"Yes did not save the playlist:\n{read_text(playlist)}")
    settings = read_text(app / "lantavue.ini")
    if f"Folder={pictures}\n" not in settings or "Count=1\n" not in settings:
        raise Failure(f"the settings written at close hold:\n{settings}")

    print("open the playlist from the command line: the caption names it, and nothing more")
    viewer = subprocess.Popen([str(app / "lantavue"), str(playlist)], env=session.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    session.processes.append(viewer)
    session.viewer = viewer
    window = session.dialog("Lantavue [harbour]")
    session.x("xdotool", "windowactivate", "--sync", window)
    session.popup_then(["Down"], "Up", "Return")  # File > Exit; opening changed nothing to ask
    try:
        code = viewer.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end at Exit after opening the playlist")
    if code != 0:
        raise Failure(f"the program ended with {code}: {viewer.stderr.read().decode()}")


def ppm_pixels(path):
    """The width, height and RGB bytes of a JPEG file as djpeg decodes it (binary PPM)."""
    ppm = subprocess.run(["djpeg", "-ppm", str(path)], capture_output=True)
    if ppm.returncode != 0 or not ppm.stdout.startswith(b"P6"):
        raise Failure(f"djpeg could not read {path.name}: {ppm.stderr.decode().strip()}")
    # "P6", the width, the height and the largest value, each followed by one blank.
    fields = ppm.stdout.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


def check_save_after_end(session, fixtures):
    """End in the list moves the selection to the last picture and shows nothing; Save Image As
    then proposes the shown picture's own file, and confirming the proposal and the replace
    question rewrites that file with the shown picture and leaves every other file as it was."""
    print("End in the list, then Save Image As: the shown picture's file is rewritten")
    root = session.root / "saving"
    pictures = root / "pictures"
    pictures.mkdir(parents=True)
    for source, name in (("jpeg/texture.jpg", "Autumn.jpg"), ("gif/global.gif", "Pier.gif"),
                         ("png/rgb_8.png", "Volna.png")):
        shutil.copy(fixtures / source, pictures / name)
    shown = pictures / "Autumn.jpg"
    # Set far back, so that a rewrite shows in the modification time on any file system.
    os.utime(shown, (1e9, 1e9))

    def folder():
        return {p.name: (p.stat().st_mtime, p.read_bytes()) for p in pictures.iterdir()}
    before = folder()
    session.start_program(root / "app", pictures)
    window = session.main_window()
    session.x("xdotool", "windowactivate", "--sync", window)
    session.click_first_list_row(window)  # Autumn.jpg, shown already; the list takes the keys
    session.key("End")  # the selection on Volna.png, the last row; nothing else is shown
    if session.reader:
        session.wait_accessible("End to select Volna.png while Autumn.jpg stays shown",
                                lambda t: t.selected_rows() == ["Volna.png"]
                                and t.status_texts()[:1] == [str(shown)])

    session.popup_then(["Down"], *["Down"] * 4, "Return")  # File > Save Image As...
    dialog = session.dialog("Save As")
    if session.reader:
        fields = session.wait_accessible(
            "the save dialog's fields",
            lambda t: "File name:" in (t.dialog_fields("Save As") or {}).get("texts", {})
        ).dialog_fields("Save As")
        proposal = {"texts": {"File name:": "Autumn"},
                    "choices": [str(pictures), "JPG Files (*.jpg)"]}
        if fields != proposal:
            raise Failure(f"the save dialog proposes {fields}, not the shown picture: {proposal}")
    session.x("xdotool", "windowactivate", "--sync", dialog)
    windows = session.program_windows()
    session.key("Return")  # Save, as proposed
    # Qt's file dialog asks itself, in a box that bears the dialog's title.
    question = wait_for("the replace question", lambda: [
        w for w in session.program_windows() - windows
        if session.x("xdotool", "getwindowname", w).rstrip("\n") == "Save As"])[0]
    if session.reader:
        asked = session.wait_accessible(
            "the replace question read as a message box",
            lambda t: [b for b in t.message_boxes() if b["buttons"] == ["Yes", "No"]])
        texts = [b["texts"] for b in asked.message_boxes() if b["buttons"] == ["Yes", "No"]]
        if len(texts) != 1 or "Autumn.jpg" not in " ".join(texts[0]):
            raise Failure(f"the replace question reads {texts}, which does not name Autumn.jpg")
    session.x("xdotool", "windowactivate", "--sync", question)
    session.key("alt+y")  # Yes: replace it
    wait_for("the save dialog to close", lambda: not session.windows(exact_name("Save As")))
    wait_for("a picture written", lambda: folder() != before)
    session.end_program()

    after = folder()
    if sorted(after) != sorted(before):
        raise Failure(f"the folder held {sorted(before)} and now holds {sorted(after)}")
    for name in before:
        if name != shown.name and after[name] != before[name]:
            raise Failure(f"{name} was rewritten; only the shown Autumn.jpg may be")
    written = after[shown.name][1]
    if after[shown.name] == before[shown.name] or not written.startswith(b"\xff\xd8\xff"):
        raise Failure("Autumn.jpg was not rewritten as a JPEG")
    if shutil.which("djpeg") is None:
        print("SKIP (the saved picture's pixels): djpeg is not installed (libjpeg-turbo-progs)")
        return
    # A JPEG loses a little in each save: the same picture comes back within some levels on
    # average, where another of its size lies tens of levels away.
    width, height, saved = ppm_pixels(shown)
    original = ppm_pixels(fixtures / "jpeg/texture.jpg")
    if (width, height) != original[:2]:
        raise Failure(f"Autumn.jpg was saved at {width} x {height}, "
                      f"not at its own {original[0]} x {original[1]}")
    difference = sum(abs(a - b) for a, b in zip(saved, original[2])) / len(saved)
    if difference > 16:
        raise Failure(f"Autumn.jpg was saved {difference:.1f} levels away from its picture")


def check_hostile_playlist(session, fixtures):
    """A playlist whose first entry is a 64 MB name opens from the command line within the
    open's budget, that entry shown (as missing), and, read through AT-SPI, the window answers
    at once: the list reads only the start of the long name, and the Down key steps to the next
    picture, which the status bar names. Prints the time and the memory."""
    print(f"a playlist with a {HUGE_NAME_BYTES >> 20} MB name opens, and the window answers a "
          "step at once")
    root = session.root / "hostile"
    pictures = root / "pictures"
    pictures.mkdir(parents=True)
    shutil.copy(fixtures / "jpeg/texture.jpg", pictures / "Autumn.jpg")
    playlist = root / "huge.lst"
    with open(playlist, "wb") as out:
        out.write(f"[PlaylistFolder]\r\nFolder={pictures}\r\n[PlayCount]\r\nCount=0\r\n"
                  "[Playlist]\r\n".encode())
        for _ in range(HUGE_NAME_BYTES >> 20):
            out.write(b"n" * (1 << 20))
        out.write(b"=1\r\nAutumn.jpg=1\r\n")
    started = time.monotonic()

    def figures():
        if session.viewer.poll() is None:
            return (f"{time.monotonic() - started:.2f} s after the start, peak memory "
                    f"{session.peak_memory() / 2**20:.0f} MB (VmHWM)")
        return f"the program ended with {session.viewer.returncode}"

    def opened_window():
        if session.viewer.poll() is not None:
            raise Failure("the program ended while opening the playlist")
        return session.windows(exact_name("Lantavue [huge]"))
    try:
        session.start_program(root / "app", playlist)
        window = wait_for("the window with the playlist open", opened_window,
                          timeout=OPEN_LIMIT_SECONDS)[0]
        opened_when = "its window's title shows"
        if session.reader:
            rows = session.wait_accessible("the list's two rows",
                                           lambda t: len(t.list_rows()) == 2,
                                           timeout=OPEN_LIMIT_SECONDS).list_rows()
            opened_when = "the accessible tree reads both rows"
        opened = time.monotonic() - started
        print(f"  open: {opened:.2f} s, until {opened_when}")
        if session.reader:
            # No file name is longer than 4,096 bytes: the row holds at most as many characters
            # of the name and a "…" for the rest.
            name = rows[0][0]
            if not (name.startswith("n" * 1000) and name.endswith("…") and len(name) <= 4097):
                raise Failure(f"the long entry's row reads {len(name)} characters: "
                              f"{name[:40]!r}...{name[-40:]!r}")
            if rows[1] != ("Autumn.jpg", True):
                raise Failure(f"the list's second row reads {rows[1]}")
            session.x("xdotool", "windowactivate", "--sync", window)
            stepping = time.monotonic()
            session.key("Down")  # Next: Autumn.jpg
            session.wait_accessible(
                "the status bar to name Autumn.jpg",
                lambda t: t.status_texts()[:1] == [str(pictures / "Autumn.jpg")],
                timeout=STEP_LIMIT_SECONDS)
            print(f"  step: {time.monotonic() - stepping:.2f} s, until the status bar names "
                  "the next picture")
        else:
            # A dump of the window cannot tell one that has drawn from one too busy to draw.
            print("SKIP (the rows and a step after the open): they are read only through AT-SPI")
        print(f"  {figures()}")
        if session.viewer.poll() is not None:
            raise Failure("the program ended")
        if opened > OPEN_LIMIT_SECONDS or session.peak_memory() > PEAK_LIMIT_BYTES:
            raise Failure(f"opening took {opened:.1f} s and the peak memory is "
                          f"{session.peak_memory() / 2**30:.2f} GB, well beyond the budget of "
                          "5 s and 1.5 GB")
    except Failure as failure:
        raise Failure(f"{failure} ({figures()})")
    finally:
        session.end_program()
        playlist.unlink()


def main(program, fixtures):
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwd"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed, so there is no X server to test on")
            return SKIP
    with tempfile.TemporaryDirectory(prefix="lantavue-e2e-") as root:
        session = Session(pathlib.Path(root), pathlib.Path(program))
        try:
            if not session.start_display():
                print("SKIP: Xvfb could not start an X server")
                return SKIP
            session.start_window_manager()
            why_not = session.start_accessibility()
            if why_not:
                print(f"SKIP (what a screen reader reads): {why_not}")
            for check in (run, check_save_after_end, check_hostile_playlist):
                check(session, pathlib.Path(fixtures))
        except Failure as failure:
            print("FAIL:", failure)
            return 1
        finally:
            session.stop()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
