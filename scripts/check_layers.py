#!/usr/bin/env python3
"""The one-way rule of the source tree, checked on every file that git tracks:

- core/ (the lantavue_core library) includes no Qt header and nothing of window/;
- a window/<subsystem>/ folder includes its own files, window/form/ and core/, never another
  subsystem's folder; window/form/, which they all share, includes no subsystem's files.

Prints every include that breaks the rule and exits with 1; prints nothing and exits with 0
when there is none. Run from anywhere inside the checkout.
"""
import pathlib
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")


def broken(path: str, bracket: str, header: str) -> str | None:
    parts = path.split("/")
    if parts[0] == "core":
        if bracket == "<" and QT_HEADER.match(header):
            return "the core includes Qt"
        if header.startswith("window/"):
            return "the core includes the window"
    elif parts[0] == "window" and len(parts) > 2 and header.startswith("window/"):
        own, theirs = parts[1], header.split("/")[1]
        if theirs != own and theirs != "form":
            return f"window/{own}/ includes another subsystem's window/{theirs}/"
        if own == "form" and theirs != "form":
            return "window/form/ includes a subsystem's files"
    return None


def main() -> int:
    top = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
    files = subprocess.check_output(["git", "-C", top, "ls-files", "core", "window"], text=True)
    faults = 0
    for path in files.split():
        if not path.endswith((".h", ".cpp")):
            continue
        lines = pathlib.Path(top, path).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(lines.splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                why = broken(path, match.group(1), match.group(2))
                if why:
                    print(f"{path}:{number}: {line.strip()}  ({why})")
                    faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
