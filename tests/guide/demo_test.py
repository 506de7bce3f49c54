#!/usr/bin/env python3
"""scripts/demo.sh on the built tree: one line per step, the four files, every annotation the demo
lists in the drawing, the sheet plotted on one A3 landscape page, and a failing step reported by its name with tvxcad's reason.

demo_test.py SOURCE_DIR BIN_DIR      (exit 77: skipped without ezdxf)
"""
import collections
import os
import re
import subprocess
import sys
import tempfile


def run_demo(src, bin_dir, out, script=None):
    env = dict(os.environ, DEMO_NO_BUILD="1", DEMO_OUT=out, TVXCAD=os.path.join(bin_dir, "tvxcad"))
    if script:
        env["DEMO_SCRIPT"] = script
    return subprocess.run([os.path.join(src, "scripts", "demo.sh")], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=240)


def main():
    src, bin_dir = sys.argv[1], sys.argv[2]
    try:
        import ezdxf
        from ezdxf import recover
    except ImportError:
        print("ezdxf is missing: skipped")
        return 77
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="demo-") as work:
        out = os.path.join(work, "out")
        p = run_demo(src, bin_dir, out)
        stdout, stderr = p.stdout.decode(), p.stderr.decode()
        check(p.returncode == 0, "demo.sh exited with %d:\n%s\n%s" % (p.returncode, stdout[-3000:], stderr[-3000:]))
        steps = [l for l in stdout.splitlines() if l.startswith("demo: step: ")]
        with open(os.path.join(src, "demo", "demo.scr"), encoding="utf-8") as f:
            announced = f.read().count('(princ "\\n@step ')
        check(len(steps) == announced and announced >= 15, "%d step lines for %d steps" % (len(steps), announced))
        for name in ("demo.dxf", "demo.csv", "demo.pdf", "demo.png"):
            check(os.path.getsize(os.path.join(out, name)) > 0 if os.path.exists(os.path.join(out, name)) else False,
                  "no " + name)
            check(os.path.join(out, name) in stdout, "the paths written do not name " + name)
        if failures:
            print("\n".join(failures))
            return 1

        doc, auditor = recover.readfile(os.path.join(out, "demo.dxf"))
        check(not auditor.has_errors, "audit errors: %s" % [e.message for e in auditor.errors[:5]])
        msp = doc.modelspace()
        kinds = collections.Counter(e.dxftype() for e in msp)
        for kind, least in (("LINE", 40), ("HATCH", 4), ("SOLID", 2), ("CIRCLE", 8), ("DIMENSION", 8),
                            ("LEADER", 5), ("TOLERANCE", 1), ("ACAD_TABLE", 2), ("MTEXT", 1)):
            check(kinds[kind] >= least, "%d %s, wanted %d or more" % (kinds[kind], kind, least))
        dims = {round(d.get_measurement(), 3): d.dxf.get("text", "") for d in msp.query("DIMENSION")}
        # The fits with the fit table's deviations (ISO 286: 40 H7 +0.025/0, 60 h7 0/-0.030).
        check("H7" in dims.get(40.0, "") and "+0.025" in dims.get(40.0, ""), "bore: %r" % dims.get(40.0))
        check("h7" in dims.get(60.0, "") and "-0.030" in dims.get(60.0, ""), "seat: %r" % dims.get(60.0))
        check("±0.1" in dims.get(96.0, ""), "height: %r" % dims.get(96.0))
        for size in (16.0, 180.0, 150.0, 80.0, 11.0):
            check(size in dims, "no dimension of %g (%s)" % (size, sorted(dims)))
        check(any("C1.5" in t.text for t in msp.query("MTEXT")), "no chamfer note C1.5")
        check("{\\Fgdt;b}%%v0.02%%vA" in [t.dxf.content for t in msp.query("TOLERANCE")], "no perpendicularity frame")
        blocks = [i.dxf.name for i in msp.query("INSERT")]
        parts = sorted(a.dxf.text for i in msp.query("INSERT") if i.dxf.name == "Tvx_PartsDeference"
                       for a in i.attribs if a.dxf.tag == "BALLOONNO")
        check(parts == ["1", "2"], "parts information: %s" % parts)
        balloons = [i for i in msp.query("INSERT") if i.has_xdata("TVX_BALLOON")]
        check(len(balloons) == 2, "%d balloons" % len(balloons))
        welds = [i for i in msp.query("INSERT") if i.has_xdata("TVX_WELDSYM")]
        datums = [i for i in msp.query("INSERT") if i.has_xdata("TVXDATUMSYM")]
        check(len(welds) == 1 and len(datums) == 1, "%d welding symbols, %d datums (%s)" % (len(welds), len(datums), blocks))
        outlines = [p for p in msp.query("LWPOLYLINE") if p.dxf.layer == "TVXPAPERSIZE"]
        check(len(outlines) == 1 and sorted(outlines[0].get_points("xy")) == [(0, 0), (0, 297), (420, 0), (420, 297)],
              "the A3 paper outline: %s" % [list(p.get_points("xy")) for p in outlines])
        check(tuple(doc.header["$LIMMAX"])[:2] == (420, 297), "limits %s" % (doc.header["$LIMMAX"],))
        texts = {t.dxf.text: t for t in msp.query("TEXT")}
        check("TOP VIEW" in texts, "the typed view label is missing: %s" % sorted(texts))
        # Fitted between x 105 and 155, the section label no longer starts where it was written.
        section = texts.get("SECTION A-A")
        check(section is not None and section.dxf.insert.x > 110, "section label: %s" % (section and section.dxf.insert))
        with open(os.path.join(out, "demo.pdf"), "rb") as f:
            pdf = f.read()
        check(pdf.startswith(b"%PDF-") and b"/Count 1" in pdf, "demo.pdf is no one-page PDF")
        box = re.search(rb"/MediaBox \[ 0 0 ([0-9.]+) ([0-9.]+) \]", pdf)
        check(box is not None and abs(float(box.group(1)) - 1190.55) < 0.01 and abs(float(box.group(2)) - 841.89) < 0.01,
              "demo.pdf page: %s" % (box and box.group(0)))
        with open(os.path.join(out, "demo.csv"), encoding="cp932") as f:
            rows = [l.rstrip("\r\n") for l in f]
        check(rows[:1] == ["No,図番,名称,材質,数量,備考"] and len(rows) == 3, "csv: %s" % rows)
        check(any("BASE PLATE" in r for r in rows) and any("BUSHING" in r for r in rows), "csv: %s" % rows)

        # A step that fails stops the demo with its name and tvxcad's own reason.
        with open(os.path.join(src, "demo", "demo.scr"), encoding="utf-8") as f:
            broken = f.read().replace("TVX_DATUMSYM\n", "TVX_NO_SUCH_COMMAND\n", 1)
        bad = os.path.join(work, "broken.scr")
        with open(bad, "w", encoding="utf-8") as f:
            f.write(broken)
        p = run_demo(src, bin_dir, os.path.join(work, "bad"), bad)
        stderr = p.stderr.decode()
        check(p.returncode != 0, "a failing step did not fail the demo")
        check("demo: step \"datum A on the plate's bottom face\" failed: " in stderr and "TVX_NO_SUCH_COMMAND" in stderr,
              "the failure does not name the step and the reason: %r" % stderr[-500:])
        check(not os.path.exists(os.path.join(work, "bad", "demo.dxf")), "a failed demo left a drawing")
    print("\n".join(failures) if failures else "the demo draws every annotation it lists")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
