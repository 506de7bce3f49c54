#!/usr/bin/env bash
# Whole-program figures of the main paths, side by side with peers in the same run (medians of
# $TVX_PERF_RUNS runs, default 3, the programs compared taking turns; wall seconds and peak memory):
#   - open + save of a 100,000-entity R2018 DXF: tvxcad, the compiled DXF library (peer_dime_dxf)
#     and ezdxf, with the ratios;
#   - 100,000 LINE commands from a script, with the platform alone and with every built module;
#   - start-up: the bare platform and the full start-up on an empty script;
#   - R12 against R2018: the same 100,000 entities opened, and opened and saved in their own version
#     with SAVEAS (target: R12 within 1.1x of R2018 at the same peak memory);
#   - with every built module: open + save of 100,000 and 200,000 entities (targets: within 1.3x the
#     bare platform, 200,000 within 2.2x 100,000), module commands (dimensions, balloons, CT) on an
#     empty drawing and beside the 100,000 entities (the cost of a command independent of the size;
#     $TVX_PERF_COMMANDS of them, default 10,000, in under 20 s and 300 MB), COPY of everything
#     at both sizes (linear);
#   - with valgrind installed, the open + save and R12 figures above in instructions.
# Builds what it needs into build/ first. Parallel jobs for the build: $TVX_JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${TVX_PERF_RUNS:-3}"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mapfile -t modules < <(ninja -C build -t targets all | grep -oE '^bin/[A-Za-z0-9_]+\.arx' | sort -u)
ninja -C build -j "${TVX_JOBS:-$(nproc)}" tvxcad tvx_data bench_db_dxf peer_dime_dxf "${modules[@]}" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The start-up module copies its GUI variant over TvxGUI.arx in the install folder: a folder of
# links keeps the build's own as it was built.
mkdir -p "$work/install"
for f in build/bin/*; do ln -s "$(realpath "$f")" "$work/install/"; done
export TVX_INSTALL_DIR="$work/install"
tvxcad="$root/build/bin/tvxcad"

TVX_BENCH_DXF="$work/big.dxf" build/bench/bench_db_dxf --benchmark_filter=BM_DxfRead100k \
  --benchmark_min_time=0.01 >/dev/null 2>&1
: >"$work/empty.scr"
/usr/bin/python3 - "$work/lines.scr" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(100000):
        f.write("LINE %d,%d %d,%d \n" % (i % 1000, i // 1000, i % 1000 + 1, i // 1000 + 1))
PY
commands="${TVX_PERF_COMMANDS:-10000}"
/usr/bin/python3 - "$work" "$commands" <<'PY'
import sys
def modules(path, n):
    # A dimension, a balloon and a text's CT in turn, each its own command, below the drawing.
    with open(path, "w") as f:
        for i in range(n):
            x, y = (i % 100) * 40, -50 - (i // 100) * 40
            if i % 3 == 0:
                f.write("TVX_DIMLIN\n>> target Tolvexｺﾏﾝﾄﾞ\n%d,%d\n%d,%d\n%d,%d\n>> esc\n" % (x, y, x + 10, y, x + 5, y + 5))
            elif i % 3 == 1:
                f.write("TVX_BALLOON\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4105\n%d,%d\n%d,%d\n\n>> esc\n" % (x, y, x + 20, y + 10))
            else:
                f.write("TEXT %d,%d 2.5 0 T%d\nCT\n>> check 1000 1\n>> select 1020 1\n>> ok\n%d.5,%d.5\n\n" % (x, y, i, x, y))
modules(sys.argv[1] + "/modules.scr", int(sys.argv[2]))
modules(sys.argv[1] + "/modules3000.scr", 3000)
with open(sys.argv[1] + "/copy.scr", "w") as f:
    f.write("COPY ALL\n\n0,0 0,2000\n\n")
with open(sys.argv[1] + "/copyup.scr", "w") as f:
    f.write("COPY ALL\n\n0,0 0,1000\n\n")
PY
cat >"$work/ezdxf_rw.py" <<'PY'
import sys, ezdxf
ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])
PY

# One run of a command (from the work folder): its wall seconds (to the microsecond) and peak KB
# added to the runs of `name`.
once() {  # name command...
  local name=$1 start end
  shift
  start=$(date +%s%N)
  (cd "$work" && /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1) || {
    echo "perf: failed: $*" >&2
    exit 1
  }
  end=$(date +%s%N)
  echo "$(awk -v n=$((end - start)) 'BEGIN { printf "%.6f", n / 1e9 }') $(tail -n 1 "$work/time")" >>"$work/$name.runs"
}
# "median-seconds median-peak-KB" of the runs of `name`.
result() {
  local median='{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
  echo "$(cut -d' ' -f1 "$work/$1.runs" | sort -g | awk "$median") $(cut -d' ' -f2 "$work/$1.runs" | sort -g | awk "$median")"
}
# Runs each command $runs times in turns (one run of each, then the next round), so that the
# machine's speed, which drifts on a shared machine, weighs on each of them alike.
# Commands are given as names of arrays: turns NAME...
turns() {
  local i name
  for ((i = 0; i < runs; i++)); do
    for name in "$@"; do
      local -n cmd="$name"
      once "$name" "${cmd[@]}"
      unset -n cmd
    done
  done
}
row() {  # label "seconds KB"
  printf '  %-52s %8.3f s %8.1f MB\n' "$1" "${2% *}" "$(awk -v k="${2#* }" 'BEGIN { print k / 1024 }')"
}
ratio() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.1f", a / b }'; }
ratio2() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.2f", a / b }'; }

echo "perf: $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), medians of $runs runs"
echo "open + save of a 100,000-entity drawing ($(($(stat -c %s "$work/big.dxf") / 1024)) KB of DXF):"
ours_open=("$tvxcad" --no-startup "$work/big.dxf" --save "$work/out.dxf")
dime_open=("$root/build/bench/peer_dime_dxf" "$work/big.dxf" "$work/dime.dxf")
ez_open=(/usr/bin/python3 "$work/ezdxf_rw.py" "$work/big.dxf" "$work/ez.dxf")
turns ours_open dime_open ez_open
ours=$(result ours_open) dime=$(result dime_open) ez=$(result ez_open)
row "tvxcad --no-startup DRAWING --save OUT.dxf" "$ours"
row "compiled DXF library, read + write" "$dime"
row "ezdxf, read + save" "$ez"
echo "  ratios: $(ratio "$dime" "$ours")x the compiled library, $(ratio "$ez" "$ours")x ezdxf;" \
  "memory $(ratio "${ours#* } 0" "${dime#* } 0")x the compiled library's"
echo "R12 against R2018, the same drawing (open; open + SAVEAS in its own version):"
printf 'SAVEAS DXF V R12 16 %s\n' "$work/big12" >"$work/to12.scr"
"$tvxcad" --no-startup "$work/big.dxf" --script "$work/to12.scr" >/dev/null 2>&1
printf 'SAVEAS DXF V 2018 16 %s\n' "$work/out18" >"$work/saveas18.scr"
printf 'SAVEAS DXF V R12 16 %s\n' "$work/out12" >"$work/saveas12.scr"
# SAVEAS asks before it overwrites: each run starts without the file it writes.
open18=("$tvxcad" --no-startup "$work/big.dxf" --script "$work/empty.scr")
open12=("$tvxcad" --no-startup "$work/big12.dxf" --script "$work/empty.scr")
save18=(sh -c 'rm -f "$1/out18.dxf"; exec "$2" --no-startup "$1/big.dxf" --script "$1/saveas18.scr"' - "$work" "$tvxcad")
save12=(sh -c 'rm -f "$1/out12.dxf"; exec "$2" --no-startup "$1/big12.dxf" --script "$1/saveas12.scr"' - "$work" "$tvxcad")
turns open18 open12 save18 save12
row "open R2018" "$(result open18)"
row "open R12" "$(result open12)"
row "open + SAVEAS R2018" "$(result save18)"
row "open + SAVEAS R12" "$(result save12)"
echo "  ratios R12 / R2018: open $(ratio2 "$(result open12)" "$(result open18)")x," \
  "open + save $(ratio2 "$(result save12)" "$(result save18)")x;" \
  "peak memory $(ratio2 "$(result save12 | cut -d' ' -f2) 0" "$(result save18 | cut -d' ' -f2) 0")x"
# Peak memory on a drawing ezdxf makes (ten layers; lines, circles, arcs and texts): target at or
# below the compiled library's, as on the platform's own drawing above.
/usr/bin/python3 - "$work/ezmade.dxf" <<'PY'
import random, sys, ezdxf
random.seed(1)
doc = ezdxf.new("R2018")
msp = doc.modelspace()
for i in range(10):
    doc.layers.add("L%d" % i)
for i in range(100000):
    a = {"layer": "L%d" % (i % 10)}
    x, y = random.uniform(0, 1000), random.uniform(0, 1000)
    k = i % 4
    if k == 0:
        msp.add_line((x, y), (x + 5, y + 3), dxfattribs=a)
    elif k == 1:
        msp.add_circle((x, y), 2, dxfattribs=a)
    elif k == 2:
        msp.add_arc((x, y), 3, 10, 80, dxfattribs=a)
    else:
        a.update(insert=(x, y), height=1)
        msp.add_text("T%d" % i, dxfattribs=a)
doc.saveas(sys.argv[1])
PY
ours_ez=("$tvxcad" --no-startup "$work/ezmade.dxf" --save "$work/out.dxf")
dime_ez=("$root/build/bench/peer_dime_dxf" "$work/ezmade.dxf" "$work/dime.dxf")
turns ours_ez dime_ez
row "tvxcad, the drawing ezdxf made" "$(result ours_ez)"
row "compiled DXF library, the drawing ezdxf made" "$(result dime_ez)"
echo "  memory $(awk -v a="$(result ours_ez | cut -d' ' -f2)" -v b="$(result dime_ez | cut -d' ' -f2)" \
  'BEGIN { printf "%.2f", a / b }')x the compiled library's (target 1.0 or less)"
echo "100,000 LINE commands from a script:"
lines_bare=("$tvxcad" --no-startup --script "$work/lines.scr")
lines_full=("$tvxcad" --script "$work/lines.scr")
turns lines_bare lines_full
row "platform alone (--no-startup)" "$(result lines_bare)"
row "every built module (full start-up)" "$(result lines_full)"
echo "  ratio: every module $(awk -v a="$(result lines_full | cut -d' ' -f1)" -v b="$(result lines_bare | cut -d' ' -f1)" \
  'BEGIN { printf "%.2f", a / b }')x the platform alone (target 1.3)"
echo "start-up on an empty script:"
start_bare=("$tvxcad" --no-startup --script "$work/empty.scr")
start_full=("$tvxcad" --script "$work/empty.scr")
turns start_bare start_full
row "bare platform" "$(result start_bare)"
row "full start-up ($(ls build/bin/*.arx | wc -l) modules in the install folder)" "$(result start_full)"
# A registry made by the run (as scripts/batch.sh starts each drawing on one) beside one kept from
# the run before; the same shell wrapper names a fresh file for each run.
"$tvxcad" --registry "$work/warm/registry.db" --script "$work/empty.scr" >/dev/null 2>&1
reg_warm=(sh -c 'exec "$1" --registry "$2/warm/registry.db" --script "$2/empty.scr"' sh "$tvxcad" "$work")
reg_fresh=(sh -c 'exec "$1" --registry "$2/fresh-$$/registry.db" --script "$2/empty.scr"' sh "$tvxcad" "$work")
turns reg_warm reg_fresh
row "full start-up, registry kept from the run before" "$(result reg_warm)"
row "full start-up, registry made by the run" "$(result reg_fresh)"
echo "  ratio: the first start $(awk -v a="$(result reg_fresh | cut -d' ' -f1)" -v b="$(result reg_warm | cut -d' ' -f1)" \
  'BEGIN { printf "%.2f", a / b }')x a warm one (target 1.5)"
echo "with every built module (full start-up):"
"$tvxcad" --no-startup "$work/big.dxf" --script "$work/copyup.scr" --save "$work/big200k.dxf" >/dev/null 2>&1
ours_full=("$tvxcad" "$work/big.dxf" --save "$work/out.dxf")
big_full=("$tvxcad" "$work/big200k.dxf" --save "$work/out.dxf")
big_bare=("$tvxcad" --no-startup "$work/big200k.dxf" --save "$work/out.dxf")
turns ours_open ours_full big_bare big_full
bare100=$(result ours_open) full100=$(result ours_full) bare200=$(result big_bare) full200=$(result big_full)
row "open + save, 100,000 entities, platform alone" "$bare100"
row "open + save, 100,000 entities, every module" "$full100"
row "open + save, 200,000 entities, platform alone" "$bare200"
row "open + save, 200,000 entities, every module" "$full200"
echo "  ratios: every module $(ratio "$full100" "$bare100")x the platform alone at 100,000 (target 1.3)," \
  "$(ratio "$full200" "$bare200")x at 200,000; 200,000 $(ratio "$full200" "$full100")x 100,000 (target 2.2)"
mods_empty=("$tvxcad" --script "$work/modules3000.scr")
mods_big=("$tvxcad" "$work/big.dxf" --script "$work/modules3000.scr")
open_big=("$tvxcad" "$work/big.dxf" --script "$work/empty.scr")
turns mods_empty start_full mods_big open_big
row "3,000 module commands, empty drawing" "$(result mods_empty)"
row "3,000 module commands, beside 100,000 entities" "$(result mods_big)"
per() {  # "seconds KB" of the commands and of the run without them: ms per command
  awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.2f", (a - b) / 3000 * 1000 }'
}
echo "  ms per command: $(per "$(result mods_empty)" "$(result start_full)") on the empty drawing," \
  "$(per "$(result mods_big)" "$(result open_big)") beside 100,000 entities (target: the same)"
mods_many=("$tvxcad" "$work/big.dxf" --script "$work/modules.scr")
turns mods_many
row "$commands module commands, beside 100,000 entities" "$(result mods_many)"
echo "  target: under 20 s and 300 MB"
copy100=("$tvxcad" "$work/big.dxf" --script "$work/copy.scr")
copy200=("$tvxcad" "$work/big200k.dxf" --script "$work/copy.scr")
open200=("$tvxcad" "$work/big200k.dxf" --script "$work/empty.scr")
turns copy100 open_big copy200 open200
c100=$(awk -v a="$(result copy100 | cut -d' ' -f1)" -v b="$(result open_big | cut -d' ' -f1)" 'BEGIN { print a - b }')
c200=$(awk -v a="$(result copy200 | cut -d' ' -f1)" -v b="$(result open200 | cut -d' ' -f1)" 'BEGIN { print a - b }')
row "COPY of everything, 100,000 entities (the run)" "$(result copy100)"
row "COPY of everything, 200,000 entities (the run)" "$(result copy200)"
echo "  the COPY alone: ${c100} s and ${c200} s, $(awk -v a="$c200" -v b="$c100" 'BEGIN { printf "%.1f", a / b }')x for twice the entities (target 2)"
# The same paths in instructions (valgrind's callgrind: exact on any load), when valgrind is
# installed: open + save of 200,000 entities at most twice 100,000's, bare and with every module,
# and R12 against R2018 (the open; the open + SAVEAS in its own version).
if command -v valgrind >/dev/null 2>&1 && command -v objcopy >/dev/null 2>&1; then
  # valgrind cannot read the debug information the build writes: copies without it.
  mkdir -p "$work/plain"
  for f in build/bin/*; do
    objcopy --strip-debug "$f" "$work/plain/${f##*/}" 2>/dev/null || cp -r "$f" "$work/plain/"
  done
  ir() {  # name args...: the instructions of tvxcad args (all threads) into $work/NAME.ir
    local name=$1
    shift
    (cd "$work" && TVX_INSTALL_DIR="$work/plain" LD_LIBRARY_PATH="$work/plain" nice valgrind --tool=callgrind \
      --callgrind-out-file="$work/$name.cg" "$work/plain/tvxcad" "$@" >/dev/null 2>&1 &&
      awk '/^summary:/ { print $2 }' "$work/$name.cg" >"$work/$name.ir")
  }
  rm -f "$work/out18.dxf" "$work/out12.dxf"
  ir ir_bare100 --no-startup big.dxf --save ir1.dxf &
  ir ir_full100 big.dxf --save ir2.dxf &
  ir ir_bare200 --no-startup big200k.dxf --save ir3.dxf &
  ir ir_full200 big200k.dxf --save ir4.dxf &
  ir ir_open18 --no-startup big.dxf --script empty.scr &
  ir ir_open12 --no-startup big12.dxf --script empty.scr &
  ir ir_save18 --no-startup big.dxf --script saveas18.scr &
  ir ir_save12 --no-startup big12.dxf --script saveas12.scr &
  wait
  irof() { cat "$work/$1.ir" 2>/dev/null || echo 0; }
  irratio() { awk -v a="$(irof "$1")" -v b="$(irof "$2")" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
  irm() { awk -v a="$(irof "$1")" 'BEGIN { printf "%.0f M", a / 1e6 }'; }
  echo "instructions (callgrind, every thread):"
  echo "  open + save, 100,000: $(irm ir_bare100) bare, $(irm ir_full100) every module;" \
    "200,000: $(irm ir_bare200) bare, $(irm ir_full200) every module"
  echo "  ratios 200,000 / 100,000: bare $(irratio ir_bare200 ir_bare100)x," \
    "every module $(irratio ir_full200 ir_full100)x (target 2 or less)"
  echo "  R12 / R2018: open $(irratio ir_open12 ir_open18)x, open + SAVEAS $(irratio ir_save12 ir_save18)x"
else
  echo "instructions: valgrind is not installed, left out"
fi
