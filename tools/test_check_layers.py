#!/usr/bin/env python3
"""Tests of tools/check_layers.py on small trees made in a temporary folder."""

import os
import shutil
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


def write_raw(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)) or root, exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write(text)


LIBRARIES = [
    check_layers.Library("net", "graphics", "PUBLIC", ["net/*.h"]),
    check_layers.Library("image", "graphics", "PRIVATE", ["image.h"]),
    check_layers.Library("core", "base", "PUBLIC", ["core/*"]),
]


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

    def raw_findings(self, files):
        with tempfile.TemporaryDirectory() as root:
            write_raw(root, files)
            return check_layers.check(root, TABLE, ["engine", "game", "tests"], LIBRARIES)

    def test_includes_in_dead_code_are_not_reported(self):
        self.assertEqual(self.raw_findings({
            "engine/graphics/b.h": "",
            "engine/base/a.h": "#if 0\n#include \"engine/graphics/b.h\"\n#if X\n#endif\n"
                                "#include \"engine/graphics/b.h\"\n#endif\n",
        }), [])

    def test_the_live_branch_of_dead_code_is_checked(self):
        self.assertEqual(self.raw_findings({
            "engine/graphics/b.h": "",
            "engine/base/a.h": "#if 0\n#else\n#include \"engine/graphics/b.h\"\n#endif\n"
                                "#ifdef X\n#include \"engine/graphics/b.h\"\n#endif\n",
        }), ["engine/base/a.h:3: base includes engine/graphics/b.h of graphics",
             "engine/base/a.h:6: base includes engine/graphics/b.h of graphics"])

    def test_includes_through_a_macro_are_followed_or_reported(self):
        self.assertEqual(self.raw_findings({
            "engine/graphics/b.h": "",
            "engine/base/a.h": "#define HEADER \"engine/graphics/b.h\"\n#include HEADER\n#include ELSEWHERE\n",
        }), ["engine/base/a.h:2: base includes engine/graphics/b.h of graphics",
             "engine/base/a.h:3: includes through the macro ELSEWHERE, which the check cannot follow"])

    def test_library_headers_only_where_the_library_is_linked(self):
        cases = [
            ("public, from above", {"engine/widgets/w.cpp": ["net/socket.h", "core/x.h"]}, []),
            ("private, from its own layer", {"engine/graphics/b.cpp": ["image.h"]}, []),
            ("private, from above", {"engine/widgets/w.cpp": ["image.h"]},
             ["engine/widgets/w.cpp:1: widgets includes <image.h> of image, which only graphics links"]),
            ("public, from below", {"engine/base/a.cpp": ["net/socket.h"]},
             ["engine/base/a.cpp:1: base includes <net/socket.h> of net, which only graphics links"]),
            ("a peer of the linking layer", {"engine/collision/c.cpp": ["image.h"]},
             ["engine/collision/c.cpp:1: collision includes <image.h> of image, which only graphics links"]),
            ("a test reads back with it", {"tests/support/s.cpp": ["image.h"]}, []),
            ("a header of no library", {"engine/base/a.cpp": ["vector", "other/lib.h"]}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                with tempfile.TemporaryDirectory() as root:
                    write_tree(root, files)
                    self.assertEqual(check_layers.check(root, TABLE, ["engine", "game", "tests"], LIBRARIES),
                                     expected)

    def test_library_links_follow_the_uses(self):
        cases = [
            ("downward", "target_link_libraries(gx_menus PUBLIC gx_widgets gx_base SDL::SDL)\n", []),
            ("upward", "target_link_libraries(gx_base PUBLIC gx_graphics)\n",
             ["CMakeLists.txt:1: base links gx_graphics of graphics"]),
            ("to a peer, over lines, after a comment",
             "# gx_collision\ntarget_link_libraries(gx_widgets\n  PRIVATE\n  gx_collision)\n",
             ["CMakeLists.txt:2: widgets links gx_collision of collision"]),
            ("a test program upward", "target_link_libraries(test_base PRIVATE gx_menus)\n",
             ["CMakeLists.txt:1: base links gx_menus of menus"]),
            ("the whole engine from below", "target_link_libraries(gx_menus PUBLIC gx)\n",
             ["CMakeLists.txt:1: menus links gx of collision"]),
            ("the game's library", "target_link_libraries(tolvenar_game PUBLIC gx_menus gx_collision)\n", []),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.raw_findings({"CMakeLists.txt": text}), expected)

    def test_a_file_outside_every_layer_is_reported(self):
        self.assertEqual(self.findings({"engine/newfolder/n.cpp": ["engine/base/a.h"], "engine/base/a.h": []}),
                         ["engine/newfolder/n.cpp: in no layer"])


class ScriptTest(unittest.TestCase):
    """The script as CI runs it, on a tree laid out after the real table."""

    ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

    def run_script(self, files, cmake=""):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            shutil.copy(os.path.join(self.ROOT, check_layers.TABLE_FILE), root)
            write_raw(root, {"CMakeLists.txt": cmake})
            return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)

    def lowest_and_highest(self):
        layers, _ = check_layers.read_table(os.path.join(self.ROOT, check_layers.TABLE_FILE))
        engine = [layer for layer in layers if f"engine/{layer.name}/" in layer.prefixes]
        return engine[0], engine[-1]

    def test_fails_on_a_wrong_direction_include(self):
        low, high = self.lowest_and_highest()
        low_h, high_h = low.prefixes[0] + "low.h", high.prefixes[0] + "high.h"
        result = self.run_script({low_h: [high_h], high_h: [low_h]})
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"{low_h}:1:", result.stdout)
        self.assertIn(high_h, result.stdout)
        self.assertIn("1 layer violation(s)", result.stdout)

    def test_fails_on_a_wrong_direction_link(self):
        low, high = self.lowest_and_highest()
        result = self.run_script({}, f"target_link_libraries(gx_{low.name} PUBLIC gx_{high.name})\n")
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"CMakeLists.txt:1: {low.name} links gx_{high.name} of {high.name}", result.stdout)
        self.assertIn("1 layer violation(s)", result.stdout)

    def test_fails_on_a_table_whose_layer_uses_one_above_it(self):
        with tempfile.TemporaryDirectory() as root:
            write_raw(root, {check_layers.TABLE_FILE: "layer low high : engine/low/\nlayer high : engine/high/\n"})
            result = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("layers.txt:1: low uses high, which is not a layer below it", result.stdout)

    def test_passes_on_a_tree_that_respects_the_order(self):
        low, high = self.lowest_and_highest()
        low_h, high_h = low.prefixes[0] + "low.h", high.prefixes[0] + "high.h"
        result = self.run_script({low_h: [], high_h: [low_h]},
                                 f"target_link_libraries(gx_{high.name} PUBLIC gx_{low.name})\n")
        self.assertEqual((result.returncode, result.stdout), (0, ""))



if __name__ == "__main__":
    unittest.main()
