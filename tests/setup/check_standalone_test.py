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


def plant(root, b_includes):
    src = root / "src" / "lib"
    src.mkdir(parents=True)
    (src / "lines.h").write_text("#pragma once\nenum Line : int { FirstLine = 1, SecondLine = 2 };\n")
    (src / "a.cpp").write_text('#include "lib/lines.h"\nint a() { return FirstLine; }\n')
    (src / "b.cpp").write_text(('#include "lib/lines.h"\n' if b_includes else "") +
                               "int b() { return SecondLine; }\n")
    build = root / "build"
    batch = build / "lib_batches" / "batch_0.cpp"
    batch.parent.mkdir(parents=True)
    batch.write_text('#include "src/lib/a.cpp"\n#include "src/lib/b.cpp"\n')
    (build / "compile_commands.json").write_text(json.dumps([{
        "directory": str(build), "file": str(batch),
        "command": f"{compiler} -I{root} -I{root / 'src'} -std=c++20 -o x.o -c {batch}"}]))
    return build


def plant_returned(root):
    """b.cpp uses Button's member through Dialog::button(), whose header only
    names Button; a.cpp, first in the batch, includes Button's header."""
    src = root / "src" / "lib"
    src.mkdir(parents=True)
    (src / "button.h").write_text("#pragma once\nstruct Button { int presses = 3; };\n")
    (src / "dialog.h").write_text("#pragma once\nstruct Button;\nstruct Dialog { Button* okButton(); };\n")
    (src / "a.cpp").write_text('#include "lib/button.h"\n#include "lib/dialog.h"\n'
                               "Button* Dialog::okButton() { static Button b; return &b; }\n")
    (src / "b.cpp").write_text('#include "lib/dialog.h"\nint pressesOf(Dialog& d) { return d.okButton()->presses; }\n')
    build = root / "build"
    batch = build / "lib_batches" / "batch_0.cpp"
    batch.parent.mkdir(parents=True)
    batch.write_text('#include "src/lib/a.cpp"\n#include "src/lib/b.cpp"\n')
    (build / "compile_commands.json").write_text(json.dumps([{
        "directory": str(build), "file": str(batch),
        "command": f"{compiler} -I{root} -I{root / 'src'} -std=c++20 -o x.o -c {batch}"}]))
    return build


def plant_clash(root):
    """a.cpp and b.cpp, one in each batch, both define helper() of their own."""
    src = root / "src" / "lib"
    src.mkdir(parents=True)
    (src / "a.cpp").write_text("namespace { int helper() { return 2; } }\nint a() { return helper(); }\n")
    (src / "b.cpp").write_text("namespace { int helper() { return 7; } }\nint b() { return helper(); }\n")
    build = root / "build"
    batches = build / "lib_batches"
    batches.mkdir(parents=True)
    commands = []
    for i, name in enumerate(["a", "b"]):
        batch = batches / f"batch_{i}.cpp"
        batch.write_text(f'#include "src/lib/{name}.cpp"\n')
        commands.append({"directory": str(build), "file": str(batch),
                         "command": f"{compiler} -I{root} -I{root / 'src'} -std=c++20 -o x{i}.o -c {batch}"})
    (build / "compile_commands.json").write_text(json.dumps(commands))
    return build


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
