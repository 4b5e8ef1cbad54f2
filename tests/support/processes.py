"""What the Python checks of the built program share: the skip code, polling for a state, an X
server of the check's own, and ending a process."""
import os
import subprocess
import time

# ctest's code for a check that could not run here (it says why).
SKIP = 77
TIMEOUT = 10.0


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls until probe() gives a true value: the program, the window manager and the bus
    answer asynchronously, so each step waits for the state it needs, never for a fixed time."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def start_xvfb(width, height):
    """Xvfb on a display it picks itself; the process and its display name, or (None, None)
    when no server starts."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             f"{width}x{height}x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    while not number.endswith(b"\n") and time.monotonic() < deadline and xvfb.poll() is None:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        stop(xvfb)
        return None, None
    return xvfb, ":" + number.decode().strip()


def stop(process, timeout=TIMEOUT):
    """Asks the process to end, then makes it."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
