#!/usr/bin/env python3
"""Fails when a file includes, or a library links, what its layer may not use.

The layers come from layers.txt at the root of the tree, the one table that
the build reads too; a layer there uses only layers listed before it. Every
file below the scanned folders belongs to the layer whose folder matches it
(the longest folder wins). A file may include headers of its own layer and
of every layer reached through the uses of its layer, and nothing else (so
peers, such as collision and application, stay apart). Code outside tests/
and bench/ never includes test helpers, and includes a third-party
library's headers only in a layer that links that library, or above a layer
that links it PUBLIC (tests may read back with what their layer links
privately). Includes inside `#if 0` are skipped; an include through a macro
is followed to the macro's `#define` in the same file, and reported when
the check cannot follow it. Includes that name no file of the tree and no
library of the table (system headers) are not checked. A scanned source
file that belongs to no layer is reported too, so that a new folder gets a
place in the table.

Library links: every target_link_libraries of a layer's library in the
CMake files (gx_<layer>, or tolvenar_game for the game) and of a layer's test
program (test_<layer>) may name only the libraries of the layers it uses,
directly or below them.

Usage: tools/check_layers.py [--root DIR]   (exit status 1 on any finding)
"""

import argparse
import fnmatch
import os
import re
import sys
from collections import namedtuple

TABLE_FILE = "layers.txt"
Layer = namedtuple("Layer", "name prefixes uses")
Library = namedtuple("Library", "name layer visibility patterns")

SCANNED = ["engine", "game", "tests", "bench", "examples"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:[<"]([^">]+)[">]|([A-Za-z_]\w*))')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)\s+[<"]([^">]+)[">]')
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b\s*(.*)")
# Only tests and benchmarks use the test helpers (a fake clock, say).
TEST_HELPER_USERS = ("tests/", "bench/")
LINK_CALL = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
# The library of a layer in the CMake files, when it is not gx_<layer>.
LAYER_TARGETS = {"game": "tolvenar_game"}
# The target that stands for every engine layer at once.
WHOLE_ENGINE = "gx"


def read_table(path):
    """The layers and libraries of a table file: ([Layer], [Library])."""
    layers, libraries = [], []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if fields[0] == "layer" and ":" in fields:
                colon = fields.index(":")
                layer = Layer(fields[1], fields[colon + 1:], fields[2:colon])
                # Lowest first: a layer uses only layers above it in the table.
                for used in layer.uses:
                    if used not in (earlier.name for earlier in layers):
                        raise ValueError(f"{path}:{number}: {layer.name} uses {used}, which is not a layer below it")
                layers.append(layer)
            elif fields[0] == "library" and len(fields) >= 5 and fields[3] in ("PUBLIC", "PRIVATE"):
                libraries.append(Library(fields[1], fields[2], fields[3], fields[5:]))
            else:
                raise ValueError(f"{path}:{number}: not a layer or library line: {line.strip()}")
    return layers, libraries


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
                todo.extend(uses.get(other, []))
        reach[name] = seen
    return reach


def library_of(header, libraries):
    """The name of the library a header belongs to (first match), or None."""
    for library in libraries:
        if any(fnmatch.fnmatchcase(header, pattern) for pattern in library.patterns):
            return library.name
    return None


def library_users(layers, libraries):
    """For each library, the layers whose files may include its headers."""
    reach = below(layers)
    users = {}
    for library in libraries:
        allowed = users.setdefault(library.name, set())
        allowed.add(library.layer)
        if library.visibility == "PUBLIC":
            allowed.update(name for name, _, _ in layers if library.layer in reach[name])
    return users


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


def includes(lines):
    """(line number, included name or None, macro or None) of the live includes.

    Lines inside `#if 0` (up to its #else, #elif or #endif, nested
    conditions counted) are dead; a macro include is looked up among the
    `#define`s seen so far.
    """
    defines = {}
    stack = []  # one entry per open condition: True while its branch is dead
    for number, line in enumerate(lines, 1):
        condition = CONDITION.match(line)
        if condition:
            word, rest = condition.group(1), condition.group(2).split("//")[0].strip()
            if word.startswith("if"):
                stack.append(word == "if" and rest in ("0", "(0)", "false"))
            elif word in ("else", "elif") and stack:
                # The other branch of `#if 0` counts as live.
                stack[-1] = False
            elif word == "endif" and stack:
                stack.pop()
            continue
        if any(stack):
            continue
        define = DEFINE.match(line)
        if define:
            defines[define.group(1)] = define.group(2)
            continue
        match = INCLUDE.match(line)
        if not match:
            continue
        if match.group(1) is not None:
            yield number, match.group(1), None
        else:
            macro = match.group(2)
            yield number, defines.get(macro), macro


def check_includes(root, layers, libraries, scanned):
    allowed = below(layers)
    users = library_users(layers, libraries)
    owners = {}
    for library in libraries:
        owners.setdefault(library.name, []).append(library.layer)
    findings = []
    for path in source_files(root, scanned):
        own = layer_of(path, layers)
        if own is None:
            findings.append(f"{path}: in no layer")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, target, macro in includes(lines):
            if target is None:
                findings.append(f"{path}:{number}: includes through the macro {macro}, which the check cannot follow")
                continue
            header = resolve(root, path, target)
            if header is None:
                library = library_of(target, libraries)
                if library is not None and not path.startswith("tests/") and own not in users[library]:
                    findings.append(f"{path}:{number}: {own} includes <{target}> of {library}, "
                                    f"which only {', '.join(owners[library])} links")
                continue
            theirs = layer_of(header, layers)
            if theirs is None:
                findings.append(f"{path}:{number}: includes {header}, which is in no layer")
            elif header.startswith("tests/") and not path.startswith(TEST_HELPER_USERS):
                findings.append(f"{path}:{number}: includes the test helper {header}")
            elif theirs != own and theirs not in allowed[own]:
                findings.append(f"{path}:{number}: {own} includes {header} of {theirs}")
    return findings


def cmake_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check_links(root, layers):
    """Findings for links of a layer's library to a layer it does not use."""
    names = [name for name, _, _ in layers]
    target_layer = {LAYER_TARGETS.get(name, f"gx_{name}"): name for name in names}
    linking = dict(target_layer, **{f"test_{name}": name for name in names})
    groups = {WHOLE_ENGINE: [name for name, prefixes, _ in layers if f"engine/{name}/" in prefixes]}
    allowed = below(layers)
    findings = []
    for path in cmake_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = re.sub(r"#[^\n]*", "", source.read())
        for call in LINK_CALL.finditer(text):
            words = call.group(1).split()
            if not words or words[0] not in linking:
                continue
            own = linking[words[0]]
            number = text.count("\n", 0, call.start()) + 1
            for word in words[1:]:
                linked = groups.get(word, [target_layer[word]] if word in target_layer else [])
                for theirs in linked:
                    if theirs != own and theirs not in allowed[own]:
                        findings.append(f"{path}:{number}: {own} links {word} of {theirs}")
    return findings


def check(root, layers=None, scanned=SCANNED, libraries=None):
    """A list of findings, one text per wrong include or link or unplaced file.

    Without `layers`, the table is read from the tree's own layers.txt.
    """
    if layers is None:
        layers, table_libraries = read_table(os.path.join(root, TABLE_FILE))
        if libraries is None:
            libraries = table_libraries
    libraries = libraries or []
    return check_includes(root, layers, libraries, scanned) + check_links(root, layers)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        layers, _ = read_table(os.path.join(root, TABLE_FILE))
    except ValueError as error:
        print(error)
        return 1
    findings = check(root)
    for finding in findings:
        print(finding)
    if findings:
        uses = "; ".join(f"{name} uses {', '.join(used)}" for name, _, used in layers if used)
        print(f"{len(findings)} layer violation(s); {uses}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
