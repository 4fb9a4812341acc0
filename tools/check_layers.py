#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it does not use.

Every file below the scanned folders belongs to the layer whose path prefix
matches it (the longest prefix wins). Each layer names the layers it uses
directly, as its library links them; a file may include headers of its own
layer and of every layer below it along those uses, and nothing else (so
peers, such as collision and application, stay apart). Code outside tests/
never includes test helpers. Includes that name no file of the tree (system
and library headers) are not checked. A scanned source file that belongs to
no layer is reported too, so that a new folder gets a place in the table.

Usage: tools/check_layers.py [--root DIR]   (exit status 1 on any finding)
"""

import argparse
import os
import re
import sys

# The layers, lowest first: (name, path prefixes, layers used directly).
# Tests sit in the layer of what they test; their shared helpers in the
# lowest.
LAYERS = [
    ("base", ["engine/base/", "tests/base/", "tests/support/"], []),
    ("platform", ["engine/platform/", "tests/platform/"], ["base"]),
    ("graphics", ["engine/graphics/", "tests/graphics/", "tests/fuzz/"], ["platform"]),
    ("collision", ["engine/collision/", "tests/collision/"], ["graphics"]),
    ("application", ["engine/application/", "tests/application/", "tests/programs/"], ["graphics"]),
    ("widgets", ["engine/widgets/", "tests/widgets/"], ["application"]),
    ("game", ["game/", "tests/game/"], ["widgets", "collision"]),
    ("bench", ["bench/"], ["game"]),
]

SCANNED = ["engine", "game", "tests", "bench"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def layer_of(path, layers):
    """The name of the layer of a root-relative path, or None."""
    best = None
    for name, prefixes, _ in layers:
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), name)
    return None if best is None else best[1]


def below(layers):
    """For each layer, the layers it may include: those it uses, and theirs."""
    uses = {name: used for name, _, used in layers}
    reach = {}
    for name in uses:
        seen, todo = set(), list(uses[name])
        while todo:
            other = todo.pop()
            if other not in seen:
                seen.add(other)
                todo.extend(uses[other])
        reach[name] = seen
    return reach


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
    allowed = below(layers)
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
                elif header.startswith("tests/") and not path.startswith("tests/"):
                    findings.append(f"{path}:{number}: includes the test helper {header}")
                elif theirs != own and theirs not in allowed[own]:
                    findings.append(f"{path}:{number}: {own} includes {header} of {theirs}")
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args(argv)
    findings = check(os.path.abspath(args.root))
    for finding in findings:
        print(finding)
    if findings:
        uses = "; ".join(f"{name} uses {', '.join(used)}" for name, _, used in LAYERS if used)
        print(f"{len(findings)} layer violation(s); {uses}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
