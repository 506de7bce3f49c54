#!/usr/bin/env bash
# Builds the system and runs the console host on the demo script, saving the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
mkdir -p out
build/bin/tvxcad --registry out/registry.db --script demo/demo.scr --save out/demo.dxf
echo "Saved out/demo.dxf"
