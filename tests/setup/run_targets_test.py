#!/usr/bin/env python3
"""./run must build every program that the workstation and the administration
program start: each folder under src/apps is one program. The targets ./run
names are asked of the build tool, which lists everything they would build."""
import pathlib
import re
import subprocess
import sys

top, build, ninja = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
run = (top / "run").read_text()
m = re.search(r'scripts/build"?\s+--target\s+([^\n]+)', run)
if not m:
    sys.exit("run: no build line with --target found")
targets = [t for t in m.group(1).split() if not t.startswith(("-", '"', "$"))]


def direct_inputs(target):
    """What the build tool builds first for target, through phony (grouping) steps."""
    out = subprocess.run([ninja, "-C", build, "-t", "query", target],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    inputs, section = [], None
    for line in out[1:]:
        if line.startswith("  input:"):
            section = "input"
        elif line.startswith("  outputs:"):
            section = "outputs"
        elif section == "input" and line.startswith("    "):
            inputs.append(line.strip().removeprefix("| ").removeprefix("|| "))
    return inputs, any(l.strip() == "input: phony" for l in out)


built, todo = set(), list(targets)
while todo:
    t = todo.pop()
    if t in built:
        continue
    built.add(t)
    inputs, phony = direct_inputs(t)
    if phony:
        todo.extend(inputs)
built = {pathlib.PurePosixPath(b).name for b in built}
programs = sorted(p.name for p in (top / "src" / "apps").iterdir() if p.is_dir())
missing = [p for p in programs if p not in built]
if missing:
    sys.exit(f"./run (targets {targets}) does not build: {', '.join(missing)}")
print(f"./run builds all {len(programs)} programs: {', '.join(programs)}")
