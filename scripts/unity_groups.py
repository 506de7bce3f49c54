#!/usr/bin/env python3
"""Finds the unity batches of the product's targets (the platform's areas and every module).

Each batch costs a precompiled header loaded and the headers' inline code compiled once, so the
fewer the better; but sources whose file-scope names clash (helpers of the same name in anonymous
namespaces, file-scope using-directives that make a later call ambiguous) cannot share one. For
each target this script takes its sources in order into a batch of at most --size, compiles it
(-fsyntax-only, with the target's own compile command from a build folder's compile_commands.json),
moves out the sources the errors point at, and compiles again until the batch compiles; the sources
moved out start the next batch. The small batches left are then merged where they compile together.
It writes cmake/unity_groups.cmake, which tvx_unity reads.

The common library's batches are kept as the file names them: each holds sources that every plug-in
links all or none of (a module links only the library's objects it uses), which compiling cannot
tell; a source of the library's they do not name compiles alone.

Left out: sources a test or benchmark links by name (their objects stay their own, cmake/alone.cmake
lists them), sources compiled with flags of their own and the targets under tests/, bench/, fuzz/.

Run after a clash appears, a source is added or one is renamed (a source not listed compiles in the
target's default batches): scripts/unity_groups.py [--size N] [--target T]... [build folder]
With --target, only the named targets are partitioned again; the others keep their batches.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SMALL = 8  # a batch below this size is merged with others where they compile together
KEPT = {"tvxcommon"}  # targets whose batches this script keeps (see above)


def read_by_name():
    """Sources listed in cmake/alone.cmake as linked by name, relative to the source folder."""
    text = open(os.path.join(ROOT, "cmake", "alone.cmake")).read().split("set(TVX_SOURCES_ALONE", 1)[1]
    by_name, current = [], None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("# Files whose objects a test"):
            current = by_name
        elif current is not None and line and not line.startswith("#") and line != ")":
            current.append(line)
    return set(by_name)


def named_by_tests():
    """Base names of the sources a test or benchmark names (tvx_link_module_objects ONLY/EXCLUDE)."""
    names = set()
    for top in ("tests", "bench"):
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" in files:
                names |= set(re.findall(r"[\w.+-]+\.c(?:pp)?\b", open(os.path.join(d, "CMakeLists.txt")).read()))
    return names


def read_groups():
    """The batches cmake/unity_groups.cmake names now: target -> [[absolute source...]...]."""
    groups = collections.defaultdict(dict)
    text = open(os.path.join(ROOT, "cmake", "unity_groups.cmake")).read()
    for rel, target, i in re.findall(r"^\s*(\S+)\|(\w+)_(\d+)$", text, re.MULTILINE):
        groups[target].setdefault(int(i), []).append(os.path.join(ROOT, rel))
    return {t: [g[i] for i in sorted(g)] for t, g in groups.items()}


def base_args(command):
    """The compile command without its input, output and warnings, as a list."""
    out, skip = [], False
    for a in shlex.split(command):
        if skip:
            skip = False
        elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-MD", "-MMD") or (a.startswith("-W") and a != "-Winvalid-pch"):
            pass
        else:
            out.append(a)
    return out


def included(unity):
    return re.findall(r'^#include "([^"]+)"', open(unity).read(), re.MULTILINE)


ERROR = re.compile(r"^(/[^:\s]+):\d+(?::\d+)?: (?:fatal )?error:")
PLACE = re.compile(r"(/[^:\s]+\.c(?:pp|xx|c)?):\d+")


def check(args, sources):
    """None when the batch compiles, else the batch's sources its errors point at (maybe empty)."""
    with tempfile.NamedTemporaryFile("w", suffix=".cxx", delete=False) as f:
        for s in sources:
            f.write('#include "%s"\n' % s)
        unity = f.name
    try:
        run = subprocess.run(args + ["-w", "-fsyntax-only", unity], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, errors="replace")
    finally:
        os.unlink(unity)
    if run.returncode == 0:
        return None
    batch = set(sources)
    culprits = set()
    lines = run.stderr.splitlines()
    for i, line in enumerate(lines):
        m = ERROR.match(line)
        if not m:
            continue
        if m.group(1) in batch:
            culprits.add(m.group(1))
            continue
        # An error in a header: the nearest source of the batch that led there (included it, or
        # instantiated the template).
        for back in reversed(lines[max(0, i - 30):i]):
            hits = [p for p in PLACE.findall(back) if p in batch]
            if hits:
                culprits.add(hits[-1])
                break
    return culprits


def partition(target, args, sources, size):
    groups, rest = [], list(sources)
    while rest:
        batch, later = rest[:size], rest[size:]
        moved = []
        while len(batch) > 1:
            culprits = check(args, batch)
            if culprits is None:
                break
            if not culprits:
                culprits = set(batch[len(batch) // 2:])
            if len(culprits) == len(batch):
                # Every source blamed: the first stays, so that each round places one at least.
                culprits.discard(batch[0])
            moved += [s for s in batch if s in culprits]
            batch = [s for s in batch if s not in culprits]
        groups.append(batch)
        rest = sorted(moved + later)
    # What the errors pushed out leaves many small batches, most of which compile with some other:
    # each joins the first that takes it (while the two stay small, which keeps the tries quick).
    big = [g for g in groups if len(g) >= SMALL]
    merged = []
    for g in sorted((g for g in groups if len(g) < SMALL), key=len, reverse=True):
        for m in merged:
            if len(m) + len(g) <= SMALL and check(args, sorted(m + g)) is None:
                m += g
                break
        else:
            merged.append(list(g))
    return target, big + [sorted(m) for m in merged]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, default=32, help="most sources in one batch")
    ap.add_argument("--target", action="append", default=[],
                    help="partition only this target (repeatable); the others keep their batches")
    ap.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    opt = ap.parse_args()
    by_name = read_by_name()
    named = named_by_tests()
    commands = json.load(open(os.path.join(opt.build, "compile_commands.json")))
    # target -> {normalised command: [sources]}
    per_target = collections.defaultdict(lambda: collections.defaultdict(list))
    batched = set()  # the targets built in unity batches (tvx_unity)
    for c in commands:
        m = re.search(r" -o (\S+)\.dir/", c["command"])
        if not m or not c["file"].endswith((".cpp", ".cxx")):
            continue
        target_dir = m.group(1)
        if re.match(r"(tests|bench|fuzz)/", target_dir):
            continue
        target = os.path.basename(target_dir)
        unity = "/Unity/" in c["file"]
        per_target[target][" ".join(map(shlex.quote, base_args(c["command"])))] += \
            included(c["file"]) if unity else [c["file"]]
        if unity:
            batched.add(target)
    jobs = []
    for target, by_command in per_target.items():
        if target not in batched or target in KEPT or (opt.target and target not in opt.target):
            continue
        # The target's own command is the one most of its sources compile with.
        key, sources = max(by_command.items(), key=lambda kv: len(kv[1]))
        keep = []
        for s in sorted(set(sources)):
            rel = os.path.relpath(s, ROOT)
            if rel in by_name or os.path.basename(rel) in named or rel.startswith("tests/"):
                continue
            keep.append(s)
        if len(keep) > 1:
            jobs.append((target, shlex.split(key), keep))
    results = {t: g for t, g in read_groups().items() if t in KEPT or (opt.target and t not in opt.target)}
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("TVX_JOBS", "4"))) as pool:
        futures = [pool.submit(partition, t, a, s, opt.size) for t, a, s in jobs]
        for fut in concurrent.futures.as_completed(futures):
            target, groups = fut.result()
            results[target] = groups
            print(target, [len(g) for g in groups], flush=True)
    out = ["# Generated by scripts/unity_groups.py: the unity batches of the product's targets, each of",
           "# sources that compile together. Each entry: <source>|<batch>, the batch named after its",
           "# target. A source not listed compiles in its target's default batches of 8 (or alone, as",
           "# cmake/alone.cmake says; the common library's alone); run the script again after a clash or",
           "# a new source.",
           "set(TVX_UNITY_GROUPS"]
    for target in sorted(results):
        for i, g in enumerate(results[target]):
            for s in g:
                out.append("  %s|%s_%d" % (os.path.relpath(s, ROOT), target, i))
    out.append(")")
    open(os.path.join(ROOT, "cmake", "unity_groups.cmake"), "w").write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
