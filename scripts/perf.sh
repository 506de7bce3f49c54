#!/usr/bin/env bash
# Whole-program figures of the main paths, side by side with peers in the same run (medians of
# $TVX_PERF_RUNS runs, default 3; wall seconds and peak memory):
#   - open + save of a 100,000-entity R2018 DXF: tvxcad, the compiled DXF library (peer_dime_dxf)
#     and ezdxf, with the ratios;
#   - 100,000 LINE commands from a script, with the platform alone and with every built module;
#   - start-up: the bare platform and the full start-up on an empty script.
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
  --benchmark_min_time=0.01 >/dev/null
: >"$work/empty.scr"
/usr/bin/python3 - "$work/lines.scr" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(100000):
        f.write("LINE %d,%d %d,%d \n" % (i % 1000, i // 1000, i % 1000 + 1, i // 1000 + 1))
PY
cat >"$work/ezdxf_rw.py" <<'PY'
import sys, ezdxf
ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])
PY

# "median-seconds peak-KB" of running the command $runs times (from the work folder).
measure() {
  local times=() mems=() i line
  for ((i = 0; i < runs; i++)); do
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1) || {
      echo "perf: failed: $*" >&2
      exit 1
    }
    line=$(tail -n 1 "$work/time")
    times+=("${line% *}")
    mems+=("${line#* }")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { printf "%s ", a[int((NR + 1) / 2)] }'
  printf '%s\n' "${mems[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
row() {  # label "seconds KB"
  printf '  %-44s %8.2f s %8.1f MB\n' "$1" "${2% *}" "$(awk -v k="${2#* }" 'BEGIN { print k / 1024 }')"
}
ratio() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.1f", a / b }'; }

echo "perf: $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), medians of $runs runs"
echo "open + save of a 100,000-entity drawing ($(($(stat -c %s "$work/big.dxf") / 1024)) KB of DXF):"
ours=$(measure "$tvxcad" --no-startup "$work/big.dxf" --save "$work/out.dxf")
dime=$(measure "$root/build/bench/peer_dime_dxf" "$work/big.dxf" "$work/dime.dxf")
ez=$(measure /usr/bin/python3 "$work/ezdxf_rw.py" "$work/big.dxf" "$work/ez.dxf")
row "tvxcad --no-startup DRAWING --save OUT.dxf" "$ours"
row "compiled DXF library, read + write" "$dime"
row "ezdxf, read + save" "$ez"
echo "  ratios: $(ratio "$dime" "$ours")x the compiled library, $(ratio "$ez" "$ours")x ezdxf;" \
  "memory $(ratio "${ours#* } 0" "${dime#* } 0")x the compiled library's"
echo "100,000 LINE commands from a script:"
row "platform alone (--no-startup)" "$(measure "$tvxcad" --no-startup --script "$work/lines.scr")"
row "every built module (full start-up)" "$(measure "$tvxcad" --script "$work/lines.scr")"
echo "start-up on an empty script:"
bare=$(measure "$tvxcad" --no-startup --script "$work/empty.scr")
full=$(measure "$tvxcad" --script "$work/empty.scr")
row "bare platform" "$bare"
row "full start-up ($(ls build/bin/*.arx | wc -l) modules in the install folder)" "$full"
