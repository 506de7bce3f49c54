#!/usr/bin/env bash
# Renders a saved drawing (DXF) to PNG through ezdxf's drawing add-on, to look at what other
# programs show: scripts/render.sh DRAWING.dxf [OUT.png] [PIXELS-WIDE] [BACKGROUND]
# BACKGROUND is a colour such as "#ffffff" (paper); without it the model space's dark background.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 DRAWING.dxf [OUT.png] [PIXELS-WIDE]" >&2
  exit 2
fi
in="$1"
out="${2:-${in%.*}.png}"
width="${3:-1600}"
background="${4:-}"
# The system's python has the Debian ezdxf and matplotlib (scripts/deps.sh installs them).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" - "$in" "$out" "$width" "$background" <<'PY'
import logging
import sys
import matplotlib
matplotlib.use("Agg")
# Japanese texts (the system's own tables and notes) fall back to a Japanese font when there is one.
matplotlib.rcParams["font.family"] = ["DejaVu Sans", "IPAGothic", "IPAPGothic", "Noto Sans CJK JP"]
import matplotlib.pyplot as plt
import ezdxf
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.properties import LayoutProperties
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
import ezdxf.addons.drawing.mpl_text_renderer as mpl_text
from matplotlib.font_manager import FontProperties

# ezdxf asks matplotlib for the style's font alone, which has no Japanese glyphs: the styles' fonts
# this machine lacks become a Japanese gothic, whose narrow latin letters fit the widths the
# system measured its texts with.
_style_font = mpl_text._get_font_properties


def _style_font_then_japanese(font):
    props = _style_font(font) or FontProperties(family="DejaVu Sans")
    props = props.copy()
    props.set_family(list(props.get_family()) + ["IPAGothic", "IPAPGothic", "Noto Sans CJK JP"])
    return props


mpl_text._get_font_properties = _style_font_then_japanese

# Fonts the drawing names but this machine lacks fall back quietly.
logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
from ezdxf import bbox
# This ezdxf draws no geometric-tolerance frames (TOLERANCE): they are drawn here as boxes with
# their texts, the tolerance symbols of the "gdt" font as their Unicode signs.
GDT = {"a": "\u2220", "b": "\u22a5", "c": "\u23e5", "d": "\u2313", "e": "\u25cb", "f": "//",
       "g": "\u232d", "h": "\u2197", "i": "\u232f", "j": "\u2316", "k": "\u2312", "l": "\u24c1",
       "m": "\u24c2", "n": "\u00d8", "p": "\u24c5", "r": "\u25ce", "s": "\u24c8", "t": "\u2330",
       "u": "\u2014"}


def tolerance_cells(content):
    import re
    rows = []
    for row in content.split("^J"):
        cells = []
        for cell in row.split("%%v"):
            text = re.sub(r"\{\\Fgdt;([^}]*)\}", lambda m: "".join(GDT.get(c, c) for c in m.group(1)), cell)
            cells.append(text.replace("%%c", "\u00d8"))
        while cells and not cells[-1]:
            cells.pop()
        if cells:
            rows.append(cells)
    return rows


def draw_tolerance_frames(doc, msp, ax, props):
    from matplotlib.patches import Rectangle
    colour = props.default_color if props else "#ffffff"
    # Points per drawing unit, from the axes' span on the figure.
    x_lo, x_hi = ax.get_xlim()
    per_unit = ax.figure.get_figwidth() * 72 / max(x_hi - x_lo, 1e-9)
    for frame in msp.query("TOLERANCE"):
        style = doc.dimstyles.get(frame.dxf.get("dimstyle", "Standard"))
        height = 2.5
        if style:
            height = style.dxf.get("dimtxt", 2.5) * (style.dxf.get("dimscale", 1.0) or 1.0)
        gap = height * 0.5
        x0, y0 = frame.dxf.insert.x, frame.dxf.insert.y
        for r, cells in enumerate(tolerance_cells(frame.dxf.content)):
            x = x0
            top = y0 + height - r * 2 * height
            for cell in cells:
                w = max(len(cell), 1) * height * 0.75 + 2 * gap
                ax.add_patch(Rectangle((x, top - 2 * height), w, 2 * height, fill=False, edgecolor=colour, linewidth=0.6))
                ax.text(x + w / 2, top - height, cell, ha="center", va="center", fontsize=height * per_unit, color=colour)
                x += w


def draw_tables_without_blocks(msp, ax, props):
    """A table whose graphics block is missing is drawn from its own grid and cell texts."""
    import re
    from matplotlib.patches import Rectangle
    colour = props.default_color if props else "#ffffff"
    x_lo, x_hi = ax.get_xlim()
    per_unit = ax.figure.get_figwidth() * 72 / max(x_hi - x_lo, 1e-9)
    for table in msp.query("ACAD_TABLE"):
        subclasses = table.xtags.subclasses
        if any(t.code == 2 for sub in subclasses for t in sub if sub and sub[0].value == "AcDbBlockReference"):
            continue
        tags = [t for sub in subclasses if sub and sub[0].value == "AcDbTable" for t in sub]
        get = lambda code: [t.value for t in tags if t.code == code]
        if not get(10) or not get(141) or not get(142):
            continue
        x0, y0 = get(10)[0][0], get(10)[0][1]
        heights, widths = get(141), get(142)
        upwards = bool(get(70)) and get(70)[0] == 1
        cells = []
        for t in tags:
            if t.code == 171:
                cells.append({"align": 5, "height": 2.5, "text": ""})
            elif cells and t.code == 170:
                cells[-1]["align"] = t.value
            elif cells and t.code == 140:
                cells[-1]["height"] = t.value
            elif cells and t.code in (1, 302):
                cells[-1]["text"] = t.value
        sign = 1 if upwards else -1
        y = y0
        for r, h in enumerate(heights):
            x = x0
            bottom = y if upwards else y - h
            for c, w in enumerate(widths):
                ax.add_patch(Rectangle((x, bottom), w, h, fill=False, edgecolor=colour, linewidth=0.6))
                i = r * len(widths) + c
                if i < len(cells) and cells[i]["text"]:
                    text = re.sub(r"\\[A-Za-z][^;]*;", "", cells[i]["text"]).replace("{", "").replace("}", "")
                    col = (cells[i]["align"] - 1) % 3
                    ha, tx = [("left", x + 1), ("center", x + w / 2), ("right", x + w - 1)][col]
                    ax.text(tx, bottom + h / 2, text, ha=ha, va="center", color=colour,
                            fontsize=cells[i]["height"] * per_unit * 0.9)
                x += w
            y += sign * h


src, dst, width, background = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
doc = ezdxf.readfile(src)
msp = doc.modelspace()
# A zero thickness written out (legal DXF) makes this ezdxf fail to transform block contents.
for block in doc.blocks:
    for entity in block:
        if entity.dxf.hasattr("thickness") and entity.dxf.thickness == 0:
            entity.dxf.discard("thickness")
# The picture takes the drawing's proportions at the width asked for.
# Entity by entity: one that ezdxf cannot take apart leaves the others' extents.
box = bbox.BoundingBox()
for entity in msp:
    try:
        box.extend(bbox.extents([entity], fast=True))
    except Exception:
        pass
aspect = 0.75
if box.has_data and box.size.x > 0:
    aspect = min(max(box.size.y / box.size.x, 0.1), 10.0)
fig = plt.figure(figsize=(width / 100, width / 100 * aspect), dpi=100)
ax = fig.add_axes([0, 0, 1, 1])
ctx = RenderContext(doc)
ctx.set_current_layout(msp)
props = None
if background:
    props = LayoutProperties.from_layout(msp)
    props.set_colors(background)
Frontend(ctx, MatplotlibBackend(ax, adjust_figure=False)).draw_layout(msp, finalize=True, layout_properties=props)
draw_tolerance_frames(doc, msp, ax, props)
draw_tables_without_blocks(msp, ax, props)
fig.savefig(dst, dpi=100, facecolor=background or "white")
print(dst)
PY
