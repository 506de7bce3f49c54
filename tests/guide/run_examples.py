#!/usr/bin/env python3
"""Runs every ```tvxcad example block of the drafter's guide through tvxcad.

Each block runs in a folder of its own, on a registry of its own, with its drawing saved to
out.dxf; it passes when tvxcad ends with status 0, the drawing reads in ezdxf without audit
errors, every "; expect: TEXT" comment line of the block names text the transcript holds, and
every "; draws: KIND N, KIND N" line names entity kinds the model space holds at least N of.
Exit status: 0 all passed, 1 a failure, 77 (skipped) without ezdxf.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```tvxcad(?:\s+(.*))?$")


def examples(guide):
    """(name, first line number, script text) of each example block, in order."""
    found, block, name, start = [], None, "", 0
    with open(guide, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if block is None:
                m = FENCE.match(line)
                if m:
                    block, name, start = [], (m.group(1) or "").strip(), number
            elif line.startswith("```"):
                found.append((name or "line %d" % start, start, "\n".join(block) + "\n"))
                block = None
            else:
                block.append(line)
    if block is not None:
        raise SystemExit("%s:%d: example block without its closing fence" % (guide, start))
    return found


def audit(path, script):
    """None when ezdxf reads the drawing cleanly and it holds what the script says it draws."""
    import collections
    from ezdxf import recover
    try:
        doc, auditor = recover.readfile(path)
    except Exception as e:  # a file ezdxf cannot read at all
        return "ezdxf cannot read it: %s" % e
    if auditor.has_errors:
        return "ezdxf audit: " + "; ".join(str(e.message) for e in auditor.errors[:5])
    kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
    for line in script.splitlines():
        m = re.match(r"^\s*;\s*draws:\s*(.*\S)\s*$", line)
        if not m:
            continue
        for item in m.group(1).split(","):
            kind, _, count = item.strip().partition(" ")
            if kinds[kind] < int(count or 1):
                return "the drawing holds %d %s, the example says %s (%s)" % (kinds[kind], kind, count or 1,
                                                                            dict(kinds))
    return None


def run(tvxcad, name, start, script, timeout, keep=None):
    with tempfile.TemporaryDirectory(prefix="guide-") as work:
        reason, transcript = run_in(work, tvxcad, script, timeout)
        if keep:
            target = os.path.join(keep, re.sub(r"[^A-Za-z0-9_.-]+", "_", name))
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(work, target, ignore=shutil.ignore_patterns("install"))
            with open(os.path.join(target, "transcript.txt"), "w", encoding="utf-8") as f:
                f.write(transcript)
        return reason, transcript


def install_links(bin_dir, where):
    """An install folder of links to the build's: the start-up module copies its GUI variant over
    TvxGUI.arx in the install folder, which must not change the build's own."""
    os.makedirs(where, exist_ok=True)
    for name in os.listdir(bin_dir):
        if name == "ZIDIVUV":
            # The library tool builds its system library there on its first start.
            shutil.copytree(os.path.join(bin_dir, name), os.path.join(where, name))
            continue
        os.symlink(os.path.join(bin_dir, name), os.path.join(where, name))
    return where


def environment(work, install):
    env = dict(os.environ, TVX_INSTALL_DIR=install, TVX_SANDBOX=work, TVX_TEMP=os.path.join(work, "tmp"))
    os.makedirs(env["TVX_TEMP"], exist_ok=True)
    return env


def run_in(work, tvxcad, script, timeout):
    install = install_links(os.path.dirname(tvxcad), os.path.join(work, "install"))
    path = os.path.join(work, "example.scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    dxf = os.path.join(work, "out.dxf")
    try:
        p = subprocess.run([tvxcad, "--registry", os.path.join(work, "registry.db"), "--script", path,
                            "--save", dxf], cwd=work, env=environment(work, install), stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "no end after %d s" % timeout, ""
    transcript = p.stdout.decode("utf-8", "replace")
    if p.returncode != 0:
        return "tvxcad exited with status %d" % p.returncode, transcript
    if not os.path.exists(dxf):
        return "no drawing saved", transcript
    reason = audit(dxf, script)
    if reason:
        return reason, transcript
    for line in script.splitlines():
        m = re.match(r"^\s*;\s*expect:\s*(.*\S)\s*$", line)
        if m and m.group(1) not in transcript:
            return "the transcript lacks %r" % m.group(1), transcript
    return None, transcript


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--guide", required=True)
    ap.add_argument("--bin", required=True, help="the folder holding tvxcad")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--only", help="run the examples whose name holds this text")
    ap.add_argument("--keep", help="a folder to copy each example's script, transcript and drawing to")
    args = ap.parse_args()
    try:
        import ezdxf  # noqa: F401
    except ImportError:
        print("ezdxf is missing: skipped")
        return 77
    tvxcad = os.path.join(os.path.abspath(args.bin), "tvxcad")
    todo = [e for e in examples(args.guide) if not args.only or args.only in e[0]]
    if not todo:
        print("no example blocks in %s" % args.guide)
        return 1
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = [(e, pool.submit(run, tvxcad, e[0], e[1], e[2], args.timeout, args.keep)) for e in todo]
        for (name, start, _), future in results:
            reason, transcript = future.result()
            if reason:
                failures += 1
                tail = "\n".join(transcript.splitlines()[-25:])
                print("FAILED %s (guide line %d): %s\n%s\n" % (name, start, reason, tail))
            else:
                print("ok %s" % name)
    print("%d examples, %d failed" % (len(todo), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
