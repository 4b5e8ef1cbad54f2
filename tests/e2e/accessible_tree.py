#!/usr/bin/env python3
"""A running program's controls as a screen reader reads them, through AT-SPI.

Run as a script, by a Python that has pyatspi (Debian's python3-pyatspi), with a process id:
prints that program's tree of accessible objects as JSON, each with its role, name, states and
text, and exits 3 when no program of that id is on the accessibility bus (yet). Imported, it
reads such a dump back (AccessibleTree) without needing pyatspi itself, so the suite can run
under any Python."""
import json
import sys

NOT_FOUND = 3
# A list of 100,000 pictures has as many rows; a screen reader reads what is on screen.
MOST_CHILDREN = 500


def dump(pid):
    import pyatspi

    def node(accessible, depth=0):
        entry = {
            "role": accessible.getRoleName(),
            "name": accessible.name or "",
            "states": sorted(pyatspi.stateToString(s)
                             for s in accessible.getState().getStates()),
        }
        try:
            text = accessible.queryText()
            entry["text"] = text.getText(0, text.characterCount)
        except NotImplementedError:
            pass
        if depth == 1:
            # A window's place and size as the program reports them: under Wayland only the
            # size means anything, as a client there never learns where it is.
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            entry["extents"] = [box.x, box.y, box.width, box.height]
        children = []
        for i in range(min(accessible.childCount, MOST_CHILDREN)):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                children.append(node(child, depth + 1))
        entry["children"] = children
        return entry

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.get_process_id() == pid:
            return node(application)
    return None


class AccessibleTree:
    """One program's accessible objects, from a dump."""

    def __init__(self, root):
        self.root = root

    def nodes(self, role=None, within=None):
        """Every object under `within` (the program), depth first, of the role if given."""
        stack = [within or self.root]
        while stack:
            node = stack.pop()
            if role is None or node["role"] == role:
                yield node
            stack.extend(reversed(node["children"]))

    @staticmethod
    def showing(node):
        return "showing" in node["states"]

    def buttons(self, within=None):
        """The names of the push buttons, whether shown or not, in tree order."""
        return [n["name"] for n in self.nodes("push button", within)]

    def named(self, name, role=None):
        """The objects of that name (and role), in tree order."""
        return [n for n in self.nodes(role) if n["name"] == name]

    def list_rows(self):
        """The picture list's rows as (text, checked) pairs, in list order."""
        return [(n["name"], "checked" in n["states"]) for n in self.nodes("list item")]

    def selected_rows(self):
        """The texts of the picture list's selected rows, in list order."""
        return [n["name"] for n in self.nodes("list item") if "selected" in n["states"]]

    def dialog_fields(self, title):
        """The fields of the showing dialog of that title: its editable texts by their names
        (a line edit is named by its label) and the current choices of its combo boxes, in
        tree order; None while no such dialog shows."""
        for window in self.root["children"]:
            if window["role"] == "dialog" and window["name"] == title and self.showing(window):
                return {"texts": {n["name"]: n.get("text") for n in self.nodes("text", window)
                                  if "editable" in n["states"]},
                        "choices": [n["name"] for n in self.nodes("combo box", window)]}
        return None

    def status_texts(self):
        """The texts of the status bar's panels, in order."""
        return [label["name"] for bar in self.nodes("status bar")
                for label in self.nodes("label", bar)]

    def message_boxes(self):
        """The open message boxes and dialogs: their title, texts and buttons."""
        boxes = []
        for window in self.root["children"]:
            if window["role"] in ("alert", "dialog") and self.showing(window):
                boxes.append({
                    "title": window["name"],
                    "texts": [n["name"] for n in self.nodes("label", window) if n["name"]],
                    "buttons": self.buttons(window),
                })
        return boxes


if __name__ == "__main__":
    tree = dump(int(sys.argv[1]))
    if tree is None:
        sys.exit(NOT_FOUND)
    json.dump(tree, sys.stdout)
