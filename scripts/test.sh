#!/usr/bin/env bash
# Builds the system and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
ctest --test-dir build -j "$(nproc)" --output-on-failure --timeout 300
