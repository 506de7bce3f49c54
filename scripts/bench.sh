#!/usr/bin/env bash
# CI's bench stage: builds tvxcad, every module and the whole-program benchmark into build/, then
# prints the start-up on an empty script with the bare platform and with the full start-up side by
# side (bench/tvxcad_scripts.cpp). Benchmarks pin and print: a slow machine does not fail the stage,
# only a failed build or run does. Parallel jobs: $TVX_JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mapfile -t modules < <(ninja -C build -t targets all | grep -oE '^bin/[A-Za-z0-9_]+\.arx' | sort -u)
ninja -C build -j "${TVX_JOBS:-$(nproc)}" tvxcad tvx_data bench_tvxcad_scripts "${modules[@]}" >/dev/null
build/bench/bench_tvxcad_scripts --benchmark_filter=BM_StartEmptyScript
