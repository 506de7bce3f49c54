#!/usr/bin/env bash
# Builds the system and runs the whole test suite, then every test program once more whole with its
# cases in a shuffled order (scripts/shuffle.sh, seed printed). Parallel jobs: $TVX_JOBS, default
# one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
scripts/deps.sh
scripts/build.sh
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300
TVX_JOBS="$jobs" scripts/shuffle.sh
