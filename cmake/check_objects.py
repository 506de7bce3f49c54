#!/usr/bin/env python3
"""Checks that the build compiles each source file once: a source may appear in two compile commands
only as a variant, i.e. compiled with other preprocessor definitions (the tab-bar GUI, a double that
refuses to start). A unity batch (a generated file that includes sources) counts as a compile of each
source it includes. Usage: check_objects.py BUILD/compile_commands.json"""
import json
import os
import re
import shlex
import sys
from collections import defaultdict


def definitions_and_output(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    defs, output, it = [], entry.get("output", "?"), iter(args)
    for a in it:
        if a == "-D":
            defs.append(next(it, ""))
        elif a.startswith("-D"):
            defs.append(a[2:])
        elif a == "-o":
            output = next(it, output)
    return tuple(sorted(defs)), output


def sources_of(entry):
    path = entry["file"]
    if "/Unity/" not in path or not os.path.exists(path):
        return [path]
    with open(path, encoding="utf-8") as f:
        return re.findall(r'^#include "([^"]+)"', f.read(), re.MULTILINE)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        entries = json.load(f)
    by_file = defaultdict(list)
    for e in entries:
        for path in sources_of(e):
            by_file[path].append(e)
    faults = []
    for path, compiles in sorted(by_file.items()):
        seen = defaultdict(list)
        for e in compiles:
            defs, output = definitions_and_output(e)
            seen[defs].append(output)
        for outputs in seen.values():
            if len(outputs) > 1:
                faults.append(f"{path} is compiled {len(outputs)} times alike: " + ", ".join(outputs))
    print(f"{len(entries)} objects from {len(by_file)} sources")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
