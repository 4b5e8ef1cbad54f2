#!/usr/bin/env python3
"""A private D-Bus session bus for the desktop tests, so that nothing reaches the session of
whoever runs them: started with dbus-run-session, held open until the run ends.

As a command, `session_bus.py PROGRAM [ARGUMENT...]` runs the program on a bus of its own and
exits with the program's status, or with 77 (skipped), saying why, where no bus can start."""
import os
import select
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
TIMEOUT = 10.0


class NoBus(Exception):
    pass


class SessionBus:
    """dbus-run-session holding a bus open; `address` is its DBUS_SESSION_BUS_ADDRESS."""

    def __init__(self, runtime_folder=None):
        if shutil.which("dbus-run-session") is None:
            raise NoBus("dbus-run-session is not installed (package dbus-daemon)")
        env = dict(os.environ)
        if runtime_folder:
            env["XDG_RUNTIME_DIR"] = str(runtime_folder)
        # The daemon's own messages, kept to say why it did not start; a file, so that a
        # chatty daemon can never block on a full pipe.
        self.log = tempfile.TemporaryFile(mode="w+")
        # The holder prints the bus's address and lives until its input is closed.
        self.holder = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c",
             'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True)
        ready, _, _ = select.select([self.holder.stdout], [], [], TIMEOUT)
        self.address = self.holder.stdout.readline().strip() if ready else ""
        if not self.address:
            self.close()
            self.log.seek(0)
            why = self.log.read().strip().splitlines()
            raise NoBus("the session bus did not start" + (f": {why[-1]}" if why else ""))

    def environment(self):
        env = dict(os.environ)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env

    def close(self):
        if self.holder.poll() is None:
            self.holder.stdin.close()
            try:
                self.holder.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.holder.kill()
                self.holder.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main(argv):
    if len(argv) < 2:
        print(f"usage: {argv[0]} PROGRAM [ARGUMENT...]", file=sys.stderr)
        return 2
    try:
        bus = SessionBus()
    except NoBus as why:
        print(f"skipped: {why}")
        return SKIP
    with bus:
        return subprocess.run(argv[1:], env=bus.environment()).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
