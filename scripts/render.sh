#!/usr/bin/env bash
# Renders a saved drawing (DXF) to PNG through ezdxf's drawing add-on, to look at what other
# programs show: scripts/render.sh DRAWING.dxf [OUT.png] [PIXELS-WIDE]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 DRAWING.dxf [OUT.png] [PIXELS-WIDE]" >&2
  exit 2
fi
in="$1"
out="${2:-${in%.*}.png}"
width="${3:-1600}"
# The system's python has the Debian ezdxf and matplotlib (scripts/deps.sh installs them).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" - "$in" "$out" "$width" <<'PY'
import logging
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import ezdxf
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

# Fonts the drawing names but this machine lacks fall back quietly.
logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
src, dst, width = sys.argv[1], sys.argv[2], int(sys.argv[3])
doc = ezdxf.readfile(src)
fig = plt.figure(figsize=(width / 100, width / 100 * 0.75), dpi=100)
ax = fig.add_axes([0, 0, 1, 1])
ctx = RenderContext(doc)
ctx.set_current_layout(doc.modelspace())
Frontend(ctx, MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
fig.savefig(dst, dpi=100, facecolor="white")
print(dst)
PY
