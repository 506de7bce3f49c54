#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly (seconds per target: $1, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTVX_BUILD_FUZZ=ON -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_dxf_reader fuzz_fit_table
mkdir -p build-fuzz/corpus && cp fuzz/corpus/* build-fuzz/corpus/
build-fuzz/fuzz/fuzz_dxf_reader -max_total_time="$secs" -max_len=65536 -print_final_stats=1 build-fuzz/corpus
mkdir -p build-fuzz/corpus_fit && cp fuzz/corpus_fit/* build-fuzz/corpus_fit/
build-fuzz/fuzz/fuzz_fit_table -max_total_time="$secs" -max_len=4096 -print_final_stats=1 build-fuzz/corpus_fit
