#!/usr/bin/env python3
"""Runs scripts/layers on small source trees written for each case and checks
that it passes a tree that keeps the layers and fails, naming the culprit,
on one that does not. Usage: layers_check.py PATH/TO/scripts/layers"""
import pathlib
import subprocess
import sys
import tempfile

# A tree that keeps every rule: each case adds or replaces files in it.
GOOD = {
    "common/Twips.h": "#pragma once\n",
    "settings/Store.h": '#pragma once\n#include "common/Twips.h"\n',
    "browser/Window.h": '#pragma once\n#include "settings/Store.h"\n#include "common/Twips.h"\n',
    "sitelist/List.cpp": '#include "settings/Store.h"\n',
    "engine/Engine.cpp": '#include "browser/Window.h"\n#include <QWebEnginePage>\n',
    "shell/Root.cpp": '#include "engine/Engine.h"\n#include "sitelist/List.h"\n',
}

# name, files added to GOOD, expected exit status, text the report must hold
CASES = [
    ("a tree that keeps the layers", {}, 0, "none"),
    ("an include up a layer", {"settings/Store.cpp": '#include "browser/Window.h"\n'}, 1,
     "settings -> browser   <-- runs up or sideways"),
    ("an include sideways", {"browser/Window.cpp": '#include "sitelist/List.h"\n'}, 1,
     "browser -> sitelist   <-- runs up or sideways"),
    ("a folder on no layer", {"extras/Tool.cpp": '#include "common/Twips.h"\n'}, 1,
     "extras -> common   <-- runs up or sideways"),
    ("an engine header outside the adapter",
     {"browser/View.cpp": "#include <QtWebEngineWidgets/QWebEngineView>\n"}, 1,
     "src/browser/View.cpp:1: <QtWebEngineWidgets/QWebEngineView>"),
    ("an engine header spelt in lower case, spaced",
     {"shell/Start.cpp": '#include "shell/Start.h"\n  #  include "qwebengineprofile.h"\n'}, 1,
     "src/shell/Start.cpp:2: <qwebengineprofile.h>"),
    ("two units that include each other",
     {"shell/A.cpp": '#include "shell/B.h"\n', "shell/B.cpp": '#include "shell/A.h"\n'}, 1,
     "shell/A -> shell/B -> shell/A"),
    ("a loop through three units",
     {"common/A.h": '#include "common/B.h"\n', "common/B.cpp": '#include "common/C.h"\n',
      "common/C.h": '#include "common/A.h"\n'}, 1, "common/A -> common/B -> common/C -> common/A"),
]


def run(script, files):
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root) / "src"
        for name, text in {**GOOD, **files}.items():
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, script, str(src)], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    script = sys.argv[1]
    failed = 0
    for name, files, status, expected in CASES:
        got, report = run(script, files)
        if got != status or expected not in report:
            failed += 1
            print(f"FAIL {name}: exit {got} (wanted {status}), "
                  f"report lacks {expected!r}:\n{report}")
        else:
            print(f"PASS {name}")
    sys.exit(1 if failed else 0)


main()
