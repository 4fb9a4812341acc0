#!/usr/bin/env python3
"""Tests of tools/check_layers.py on small trees made in a temporary folder."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# A table of its own for the rules, so that they hold whatever the real one says.
TABLE = [
    ("base", ["engine/base/", "tests/support/"], []),
    ("graphics", ["engine/graphics/"], ["base"]),
    ("collision", ["engine/collision/"], ["graphics"]),
    ("widgets", ["engine/widgets/"], ["graphics"]),
    ("menus", ["engine/menus/"], ["widgets"]),
    ("game", ["game/"], ["menus", "collision"]),
]


def write_tree(root, files):
    for path, includes in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as source:
            for header in includes:
                source.write(f'#include "{header}"\n')
            source.write("int placeholder;\n")


class RulesTest(unittest.TestCase):
    def findings(self, files):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            return check_layers.check(root, TABLE, ["engine", "game", "tests"])

    def test_downward_and_same_layer_includes_pass(self):
        self.assertEqual(self.findings({
            "engine/base/a.h": ["<vector>", "SDL.h"],
            "engine/graphics/b.h": ["engine/base/a.h"],
            "engine/graphics/b.cpp": ["engine/graphics/b.h", "b.h"],
            "engine/widgets/w.h": ["engine/graphics/b.h", "engine/base/a.h"],
            "engine/menus/m.h": ["engine/widgets/w.h", "engine/base/a.h"],
            "game/g.cpp": ["engine/menus/m.h", "engine/widgets/w.h", "engine/collision/c.h"],
            "engine/collision/c.h": ["engine/graphics/b.h"],
            "tests/support/s.h": ["engine/base/a.h"],
        }), [])

    def test_wrong_direction_includes_fail(self):
        cases = [
            ("the layer above", {"engine/base/a.h": ["engine/graphics/b.h"], "engine/graphics/b.h": []},
             "engine/base/a.h:1: base includes engine/graphics/b.h of graphics"),
            ("a layer two levels up", {"engine/graphics/b.cpp": ["game/g.h"], "game/g.h": []},
             "engine/graphics/b.cpp:1: graphics includes game/g.h of game"),
            ("a peer", {"engine/collision/c.cpp": ["engine/widgets/w.h"], "engine/widgets/w.h": []},
             "engine/collision/c.cpp:1: collision includes engine/widgets/w.h of widgets"),
            ("a lower layer it does not use", {"engine/menus/m.cpp": ["engine/collision/c.h"],
                                               "engine/collision/c.h": []},
             "engine/menus/m.cpp:1: menus includes engine/collision/c.h of collision"),
            ("a header in no layer", {"engine/base/a.h": ["docs/x.h"], "docs/x.h": []},
             "engine/base/a.h:1: includes docs/x.h, which is in no layer"),
            ("a test helper from engine code", {"engine/base/a.cpp": ["tests/support/s.h"], "tests/support/s.h": []},
             "engine/base/a.cpp:1: includes the test helper tests/support/s.h"),
            ("a path relative to the file", {"engine/base/a.cpp": ["../graphics/b.h"], "engine/graphics/b.h": []},
             "engine/base/a.cpp:1: base includes engine/graphics/b.h of graphics"),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.findings(files), [expected])

    def test_the_longest_prefix_decides_the_layer(self):
        table = [("low", ["engine/"], []), ("high", ["engine/high/"], ["low"])]
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"engine/a.h": ["engine/high/b.h"], "engine/high/b.h": ["engine/a.h"]})
            self.assertEqual(check_layers.check(root, table, ["engine"]),
                             ["engine/a.h:1: low includes engine/high/b.h of high"])

    def test_a_file_outside_every_layer_is_reported(self):
        self.assertEqual(self.findings({"engine/newfolder/n.cpp": ["engine/base/a.h"], "engine/base/a.h": []}),
                         ["engine/newfolder/n.cpp: in no layer"])


class ScriptTest(unittest.TestCase):
    """The script as CI runs it, on a tree laid out after its own table."""

    def run_script(self, files):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)

    def lowest_and_highest(self):
        layers = check_layers.LAYERS
        return layers[0][1][0] + "low.h", layers[-1][1][0] + "high.h"

    def test_fails_on_a_wrong_direction_include(self):
        low, high = self.lowest_and_highest()
        result = self.run_script({low: [high], high: [low]})
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"{low}:1:", result.stdout)
        self.assertIn(high, result.stdout)
        self.assertIn("1 layer violation(s)", result.stdout)

    def test_passes_on_a_tree_that_respects_the_order(self):
        low, high = self.lowest_and_highest()
        result = self.run_script({low: [], high: [low]})
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
