#!/usr/bin/env bash
# Builds the system and runs the whole test suite. Parallel jobs: $TVX_JOBS, default one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
scripts/deps.sh
scripts/build.sh
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300
