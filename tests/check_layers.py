#!/usr/bin/env python3
"""Folders of src/ are layers: a file includes only from its own folder and the folders below it.

Reads every #include "folder/..." under the given source folder and names each one that points to a
folder above its own, or to a folder that is not a layer at all. Exits 1 when it finds any.
"""
import pathlib
import re
import sys

# Bottom first. A folder may include itself and every folder before it in this list.
LAYERS = ["synthesis", "storage", "model", "audio", "widgets", "window", "scripting", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def upward_includes(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in LAYERS:
            yield f"{path}: the folder '{folder}' is not a layer"
            continue
        rank = LAYERS.index(folder)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target not in LAYERS:
                yield f"{path}:{number}: includes '{target}/', which is not a layer"
            elif LAYERS.index(target) > rank:
                yield f"{path}:{number}: '{folder}' includes '{target}/', a layer above it"


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    faults = list(upward_includes(src))
    for fault in faults:
        print(fault)
    print(f"{0 if faults else 1} passed, {1 if faults else 0} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
