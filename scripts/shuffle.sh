#!/usr/bin/env bash
# Runs every test program of build/ once more, whole, with its cases in a shuffled order, so that a
# case that depends on what an earlier one left behind fails: CTest runs each case in a process of
# its own and never shows that. The seed changes from run to run and is printed; TVX_SHUFFLE_SEED=N
# repeats an order. A program whose cases took long in CTest's last run (its cost data) is split
# into shards of about TVX_SHUFFLE_SHARD_SECONDS (default 60) each, every shard shuffled, so that
# the run takes about as long as its longest shard. Parallel jobs: $TVX_JOBS, default one per core.
# Programs whose cases still depend on what an earlier case left in the process are named in
# TVX_SHUFFLE_SKIP (printed on every run) until they are mended.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
seed="${TVX_SHUFFLE_SEED:-$(($(date +%s) % 99999 + 1))}"
shard_seconds="${TVX_SHUFFLE_SHARD_SECONDS:-60}"
skip="${TVX_SHUFFLE_SKIP-}"
logs=build/shuffle
rm -rf "$logs"
mkdir -p "$logs"

# One line per shard: program, the folder CTest runs it in, shard index, shard count; longest first.
ctest --test-dir build --show-only=json-v1 | python3 -c '
import json, math, os, sys
seconds = float(sys.argv[1])
skip = set(sys.argv[2].split())
cost = {}
try:
    with open("build/Testing/Temporary/CTestCostData.txt") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                cost[parts[0]] = float(parts[2])
except OSError:
    pass
programs = {}
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command")
    # GoogleTest programs only (their cases are listed with a filter each).
    if not cmd or not any(a.startswith("--gtest_filter=") for a in cmd[1:]):
        continue
    if os.path.basename(cmd[0]) in skip:
        continue
    wd = next((p["value"] for p in t.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    p = programs.setdefault(cmd[0], {"dir": wd, "cases": 0, "cost": 0.0})
    p["cases"] += 1
    p["cost"] += cost.get(t["name"], 1.0)
jobs = []
for exe, p in programs.items():
    total = max(1, min(p["cases"], math.ceil(p["cost"] / seconds)))
    for i in range(total):
        jobs.append((p["cost"] / total, exe, p["dir"], i, total))
for _, exe, wd, i, total in sorted(jobs, reverse=True):
    print(exe, wd, i, total)
' "$shard_seconds" "$skip" >"$logs/jobs"

echo "shuffled run of the test programs ($(wc -l <"$logs/jobs") shards), seed $seed" \
  "(TVX_SHUFFLE_SEED=$seed repeats it)"
if [ -n "$skip" ]; then echo "not shuffled yet (their cases depend on each other): $skip"; fi

run_one() {  # exe dir shard total seed logs
  local exe=$1 dir=$2 shard=$3 total=$4 seed=$5 logs=$6
  local log
  log="$logs/$(basename "$exe").$shard.log"
  if (cd "$dir" && GTEST_TOTAL_SHARDS=$total GTEST_SHARD_INDEX=$shard timeout -k 10 900 \
    "$exe" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) >"$log" 2>&1; then
    rm -f "$log"
  else
    echo "FAILED: $(basename "$exe") shard $shard of $total, seed $seed (log: $log)"
    grep -E '^\[  FAILED  \]' "$log" | sort -u | head -20 || true
    return 1
  fi
}
export -f run_one

status=0
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "$2" "$3" '"$seed $logs" <"$logs/jobs" || status=$?
if [ "$status" = 0 ]; then
  echo "shuffled run passed (seed $seed)"
else
  echo "shuffled run FAILED (seed $seed)"
fi
exit "$status"
