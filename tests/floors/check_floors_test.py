#!/usr/bin/env python3
"""Cases of scripts/check-floors on small planted trees."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.environ.get("VX_CHECK_FLOORS") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-floors")

FLOORS = """\
# bottom to top
platform/vb:
platform/db: platform/vb
common: platform
model: platform common
admin: platform common
shell: platform common model
"""

CLEAN = {
    "platform/vb/vb.h": "#pragma once\n",
    "platform/db/db.h": '#include "platform/vb/vb.h"\n',
    "common/helpers.h": '#include "platform/db/db.h"\n#include <QString>\n',
    "common/office/sheet.h": '#include "common/helpers.h"\n#include "sheet_row.h"\n',
    "model/working_table.cpp": '#include "common/office/sheet.h"\n#include "model/working_table.h"\n',
    "model/working_table.h": '#include "QtCore/qstring.h"\n',
    "shell/main_form.cpp": '#include "model/working_table.h"\n',
    "admin/conv.cpp": "  #  include \"common/helpers.h\"\n",
}

def run(files, floors=FLOORS):
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "src")
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(src, "floors.txt"), "w", encoding="utf-8") as f:
            f.write(floors)
        p = subprocess.run([sys.executable, CHECK, "--src", src], capture_output=True, text=True, cwd=d)
        return p.returncode, p.stderr

class CheckFloors(unittest.TestCase):
    def test_a_tree_within_its_floors_passes(self):
        code, err = run(CLEAN)
        self.assertEqual((code, err), (0, ""))

    def test_includes_against_the_floors_are_named_by_file_and_line(self):
        cases = [
            # what is planted, the file:line and the words the finding must hold
            ("upward", "common/helpers.h", 'x\n#include "model/working_table.h"\n',
             "src/common/helpers.h:2", "'common' includes \"model/working_table.h\" of 'model'"),
            ("sideways", "admin/conv.cpp", '#include "model/working_table.h"\n',
             "src/admin/conv.cpp:1", "it may include only: common platform"),
            ("into the shell", "model/working_table.cpp", '#include "shell/main_form.h"\n',
             "src/model/working_table.cpp:1", "of 'shell'"),
            ("within the platform", "platform/vb/vb.h", '#pragma once\n#include "platform/db/db.h"\n',
             "src/platform/vb/vb.h:2", "it may include only: nothing outside itself"),
            ("a folder on no floor", "common/helpers.h", '#include "store/stock.h"\n',
             "src/common/helpers.h:1", "whose folder is on no floor"),
        ]
        for name, rel, text, where, words in cases:
            with self.subTest(name):
                files = dict(CLEAN)
                files[rel] = text
                if name == "a folder on no floor":
                    files["store/stock.h"] = "#pragma once\n"
                code, err = run(files)
                self.assertEqual(code, 1, err)
                finding = [l for l in err.splitlines() if where in l]
                self.assertEqual(len(finding), 1, err)
                self.assertIn(words, finding[0])

    def test_a_file_in_a_folder_on_no_floor_is_named(self):
        files = dict(CLEAN)
        files["reports/sheet.cpp"] = '#include "model/working_table.h"\n'
        code, err = run(files)
        self.assertEqual(code, 1)
        self.assertIn("src/reports/sheet.cpp: its folder is on no floor", err)

    def test_a_floors_file_that_would_allow_a_loop_is_refused(self):
        bad = FLOORS.replace("common: platform", "common: platform model")
        code, err = run(CLEAN, bad)
        self.assertEqual(code, 2)
        self.assertIn("'common' may include 'model', which is not on a line above it", err)

if __name__ == "__main__":
    unittest.main()
