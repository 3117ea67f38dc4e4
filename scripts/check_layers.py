#!/usr/bin/env python3
"""Checks that the source folders keep their layers: foundation -> vcl -> image -> formats ->
app, each using only itself and the folders before it. Every src folder is on the include
path, so an include is a bare file name: it is mapped to the folder that holds a header of
that name. Lists each include from a lower folder to a higher one, and each header name
that two folders share (its layer would be ambiguous), and fails when there is any.
Usage: check_layers.py [SRC_DIR]"""
import os
import re
import sys

LAYERS = ["foundation", "vcl", "image", "formats", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(src, path):
    top = os.path.relpath(path, src).split(os.sep)[0]
    return top if top in LAYERS else None


def main():
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src"))
    files = []
    for folder, _, names in os.walk(src):
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith((".h", ".cpp"))]
    owner, problems = {}, []
    for path in files:
        layer = layer_of(src, path)
        name = os.path.basename(path)
        if layer and name.endswith(".h"):
            if name in owner and owner[name] != layer:
                problems.append(f"{name}: a header of this name is in both {owner[name]} and {layer}")
            owner.setdefault(name, layer)
    for path in files:
        layer = layer_of(src, path)
        if not layer:
            continue
        with open(path, encoding="latin-1") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                target = m and owner.get(os.path.basename(m.group(1)))
                if target and LAYERS.index(target) > LAYERS.index(layer):
                    problems.append(f"{os.path.relpath(path, src)}:{number}: {layer} includes {m.group(1)} of {target}")
    for p in problems:
        print(p)
    if problems:
        print(f"layers are {' -> '.join(LAYERS)}: a folder may use only itself and those before it")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
