#!/usr/bin/env bash
# Builds what the demo needs (the platform, tvxcad, the modules and their data; no tests, no
# benchmarks), runs tvxcad on demo/demo.scr and writes out/demo.dxf, out/demo.csv (the parts list),
# out/demo.pdf (the sheet plotted) and out/demo.png (a picture of the drawing). Parallel jobs: $TVX_JOBS, default one per core.
# The test suite runs the same steps on a built tree: DEMO_NO_BUILD=1 skips the set-up and the
# build, DEMO_SCRIPT and DEMO_OUT name another script and output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${TVX_JOBS:-$(nproc)}"
script="$(realpath "${DEMO_SCRIPT:-demo/demo.scr}")"
out="${DEMO_OUT:-out}"
tvxcad="${TVXCAD:-$root/build/bin/tvxcad}"
if [ -z "${DEMO_NO_BUILD:-}" ]; then
  scripts/deps.sh
  # The same build folder and options as scripts/build.sh, so that scripts/test.sh goes on from here.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  mapfile -t modules < <(ninja -C build -t targets all | grep -oE '^bin/[A-Za-z0-9_]+\.arx' | sort -u)
  ninja -C build -j "$jobs" tvxcad tvx_data "${modules[@]}"
fi

mkdir -p "$out"
out="$(realpath "$out")"
rm -f "$out"/demo.dxf "$out"/demo.csv "$out"/demo.pdf "$out"/demo.png "$out"/demo.log "$out"/demo.err "$out"/registry.db*
# The run's install folder: links to the build's, since the start-up module copies its GUI
# variant over TvxGUI.arx there and the build's own must stay as it was built (the tests use it).
install="$out/.install"
rm -rf "$install"
mkdir -p "$install"
for f in "$(dirname "$tvxcad")"/*; do ln -s "$(realpath "$f")" "$install/"; done
export TVX_INSTALL_DIR="$install"
echo "demo: running tvxcad on ${script#$root/} (transcript: $out/demo.log)"
# From the output folder, so that the files the script writes (the parts list) land there.
set +e
(cd "$out" && "$tvxcad" --registry "$out/registry.db" --script "$script" --save "$out/demo.dxf" 2>"$out/demo.err") |
  tee "$out/demo.log" | sed -un 's/^@step /demo: step: /p'
status=${PIPESTATUS[0]}
set -e
rm -rf "$install"
if [ "$status" != 0 ]; then
  step=$(grep '^@step ' "$out/demo.log" | tail -n 1 | sed 's/^@step //')
  reason=$(grep -v '^$' "$out/demo.err" | tail -n 1)
  echo "demo: step \"${step:-start-up}\" failed: ${reason:-tvxcad exited with status $status}" >&2
  exit 1
fi

# The saved drawing must read back cleanly in another program.
/usr/bin/python3 - "$out/demo.dxf" <<'PY'
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    for error in auditor.errors:
        print("demo: audit:", error.message, file=sys.stderr)
    sys.exit("demo: %s has audit errors" % sys.argv[1])
PY
[ -s "$out/demo.csv" ] || { echo "demo: the parts list was not exported to $out/demo.csv" >&2; exit 1; }
[ -s "$out/demo.pdf" ] || { echo "demo: the sheet was not plotted to $out/demo.pdf" >&2; exit 1; }
scripts/render.sh "$out/demo.dxf" "$out/demo.png" 2400 '#ffffff' >/dev/null
echo "demo: wrote"
for f in demo.dxf demo.csv demo.pdf demo.png; do echo "  $out/$f"; done
