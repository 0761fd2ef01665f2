#!/usr/bin/env python3
"""The standalone check on a small planted tree: a file that uses a name only
an earlier file of its batch brought in is found; with its include it passes.
A file that reaches a class only through a member's return type names nothing
the check can see: only --all, which compiles every batched file, finds it.
Two files of one target in different batches that define the same file-local
name clash once the batches shift: --all compiles each target's batches as
one and finds that too."""
import json
import pathlib
import subprocess
import sys
import tempfile

check, compiler = sys.argv[1], sys.argv[2]


def plant_tree(root, files, batches):
    """files (name: text) under src/lib, compiled in batches (lists of names
    of .cpp files, each batch of the target lib)."""
    src = root / "src" / "lib"
    src.mkdir(parents=True)
    for name, text in files.items():
        (src / name).write_text(text)
    build = root / "build"
    (build / "lib_batches").mkdir(parents=True)
    commands = []
    for i, members in enumerate(batches):
        batch = build / "lib_batches" / f"batch_{i}.cpp"
        batch.write_text("".join(f'#include "src/lib/{m}"\n' for m in members))
        commands.append({"directory": str(build), "file": str(batch),
                         "command": f"{compiler} -I{root} -I{root / 'src'} -std=c++20 -o x{i}.o -c {batch}"})
    (build / "compile_commands.json").write_text(json.dumps(commands))
    return build


def plant(root, b_includes):
    return plant_tree(root, {
        "lines.h": "#pragma once\nenum Line : int { FirstLine = 1, SecondLine = 2 };\n",
        "a.cpp": '#include "lib/lines.h"\nint a() { return FirstLine; }\n',
        "b.cpp": ('#include "lib/lines.h"\n' if b_includes else "") + "int b() { return SecondLine; }\n",
    }, [["a.cpp", "b.cpp"]])


def plant_returned(root):
    """b.cpp uses Button's member through Dialog::okButton(), whose header
    only names Button; a.cpp, first in the batch, includes Button's header."""
    return plant_tree(root, {
        "button.h": "#pragma once\nstruct Button { int presses = 3; };\n",
        "dialog.h": "#pragma once\nstruct Button;\nstruct Dialog { Button* okButton(); };\n",
        "a.cpp": '#include "lib/button.h"\n#include "lib/dialog.h"\n'
                 "Button* Dialog::okButton() { static Button b; return &b; }\n",
        "b.cpp": '#include "lib/dialog.h"\nint pressesOf(Dialog& d) { return d.okButton()->presses; }\n',
    }, [["a.cpp", "b.cpp"]])


def plant_clash(root):
    """a.cpp and b.cpp, one in each batch, both define helper() of their own."""
    return plant_tree(root, {
        "a.cpp": "namespace { int helper() { return 2; } }\nint a() { return helper(); }\n",
        "b.cpp": "namespace { int helper() { return 7; } }\nint b() { return helper(); }\n",
    }, [["a.cpp"], ["b.cpp"]])


def run(root, build, *extra):
    return subprocess.run([sys.executable, check, str(build), "--top", str(root), "--jobs", "1", *extra],
                          capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as d:
    root = pathlib.Path(d)
    r = run(root, plant(root, b_includes=False))
    if r.returncode != 1 or "src/lib/b.cpp does not compile on its own" not in r.stdout:
        failures.append(f"a missing include was not found:\n{r.stdout}{r.stderr}")
with tempfile.TemporaryDirectory() as d:
    root = pathlib.Path(d)
    r = run(root, plant(root, b_includes=True))
    if r.returncode != 0:
        failures.append(f"a file with its include was refused:\n{r.stdout}{r.stderr}")
with tempfile.TemporaryDirectory() as d:
    root = pathlib.Path(d)
    build = plant_returned(root)
    r = run(root, build, "--all")
    if r.returncode != 1 or "src/lib/b.cpp does not compile on its own" not in r.stdout:
        failures.append(f"--all did not find a class reached through a return type:\n{r.stdout}{r.stderr}")
    if "src/lib/a.cpp" in r.stdout:
        failures.append(f"--all refused a file that includes what it uses:\n{r.stdout}{r.stderr}")
with tempfile.TemporaryDirectory() as d:
    root = pathlib.Path(d)
    r = run(root, plant_clash(root), "--all")
    if r.returncode != 1 or "lib: its batched files do not compile as one batch" not in r.stdout:
        failures.append(f"--all did not find two files defining the same file-local name:\n{r.stdout}{r.stderr}")
if failures:
    sys.exit("\n".join(failures))
print("check-standalone: planted cases pass")
