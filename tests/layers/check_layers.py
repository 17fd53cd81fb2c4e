#!/usr/bin/env python3
"""Checks the include layering of the sources: the core never includes the gui, and a gui
folder includes only from folders below it:

    services  <  dialogs, run  <  userwindows, exercise  <  editor  <  startup

(dialogs and run do not include each other; the student's window takes its run host from run/).
Folder names are unique across core and gui, so that an include prefix names one layer.
Prints every offending include and exits 1 when there is one.

Usage: check_layers.py SRC_DIR
"""
import os
import re
import sys

GUI_RANK = {"services": 0, "dialogs": 1, "run": 1, "userwindows": 2, "exercise": 2, "editor": 3, "startup": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')
QT_GUI_MODULE = re.compile(r'^\s*#\s*include\s*<(QtWidgets|QtGui|QtSvg|QtPrintSupport)\b')


def sources(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(root, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            yield number, text


def main(src):
    core = os.path.join(src, "core")
    gui = os.path.join(src, "gui")
    core_dirs = {d for d in os.listdir(core) if os.path.isdir(os.path.join(core, d))}
    gui_dirs = {d for d in os.listdir(gui) if os.path.isdir(os.path.join(gui, d))}
    faults = []
    for d in sorted(core_dirs & gui_dirs):
        faults.append(f"src/core/{d} and src/gui/{d}: one include prefix names two layers")
    for d in sorted(gui_dirs - GUI_RANK.keys()):
        faults.append(f"src/gui/{d}: a folder without a place in the layer map (add it to {__file__})")

    for path in sources(core):
        for number, text in includes(path):
            m = INCLUDE.match(text)
            where = f"{os.path.relpath(path, src)}:{number}"
            if m and m.group(1) in gui_dirs:
                faults.append(f"{where}: the core includes the gui ({text.strip()})")
            if QT_GUI_MODULE.match(text):
                faults.append(f"{where}: the core includes a Qt module above QtCore ({text.strip()})")

    for folder in sorted(gui_dirs & GUI_RANK.keys()):
        rank = GUI_RANK[folder]
        for path in sources(os.path.join(gui, folder)):
            for number, text in includes(path):
                m = INCLUDE.match(text)
                if not m or m.group(1) == folder or m.group(1) not in GUI_RANK:
                    continue
                if GUI_RANK[m.group(1)] >= rank:
                    faults.append(f"{os.path.relpath(path, src)}:{number}: {folder}/ includes from "
                                  f"{m.group(1)}/, which is not below it ({text.strip()})")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
