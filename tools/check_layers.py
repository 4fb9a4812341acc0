#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Every file below the scanned folders belongs to the layer whose path prefix
matches it (the longest prefix wins). A file may include headers of its own
layer and of layers of a lower rank; layers of equal rank are independent
and may not include each other. Includes that name no file of the tree
(system and library headers) are not checked. A scanned source file that
belongs to no layer is reported too, so that a new folder gets a place in
the table.

Usage: tools/check_layers.py [--root DIR]   (exit status 1 on any finding)
"""

import argparse
import os
import re
import sys

# The layer order, lowest first: (rank, name, path prefixes). Tests sit in
# the layer of what they test; their shared helpers in the lowest.
LAYERS = [
    (0, "base", ["engine/base/", "tests/base/", "tests/support/"]),
    (1, "platform", ["engine/platform/", "tests/platform/"]),
    (2, "graphics", ["engine/graphics/", "tests/graphics/", "tests/fuzz/"]),
    (3, "collision", ["engine/collision/", "tests/collision/"]),
    (3, "application", ["engine/application/", "tests/application/", "tests/programs/"]),
    (4, "widgets", ["engine/widgets/", "tests/widgets/"]),
    (5, "game", ["game/", "tests/game/"]),
    (6, "bench", ["bench/"]),
]

SCANNED = ["engine", "game", "tests", "bench"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def layer_of(path, layers):
    """The (rank, name) of a root-relative path, or None."""
    best = None
    for rank, name, prefixes in layers:
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), rank, name)
    return None if best is None else (best[1], best[2])


def resolve(root, including, target):
    """The root-relative path of an included file of the tree, or None."""
    candidates = [target, os.path.join(os.path.dirname(including), target)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def source_files(root, scanned):
    for top in scanned:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root, layers=LAYERS, scanned=SCANNED):
    """A list of findings, one text per wrong include or unplaced file."""
    findings = []
    for path in source_files(root, scanned):
        own = layer_of(path, layers)
        if own is None:
            findings.append(f"{path}: in no layer")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = resolve(root, path, match.group(1))
                if header is None:
                    continue
                theirs = layer_of(header, layers)
                if theirs is None:
                    findings.append(f"{path}:{number}: includes {header}, which is in no layer")
                elif theirs[1] != own[1] and theirs[0] >= own[0]:
                    findings.append(f"{path}:{number}: {own[1]} includes {header} of {theirs[1]}")
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args(argv)
    findings = check(os.path.abspath(args.root))
    for finding in findings:
        print(finding)
    if findings:
        ranks = sorted({rank for rank, _, _ in LAYERS})
        order = " < ".join(" | ".join(name for rank, name, _ in LAYERS if rank == r) for r in ranks)
        print(f"{len(findings)} layer violation(s); order: {order}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
