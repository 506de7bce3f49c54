#!/usr/bin/env bash
# Configures and builds everything into build/ (install folder: build/bin). Parallel jobs: $TVX_JOBS,
# default one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
