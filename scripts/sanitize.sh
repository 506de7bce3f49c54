#!/usr/bin/env bash
# Builds the system with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole test suite there: any report halts the test, leaks included. Leaks inside outside
# libraries (and only there) are listed in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
# clang, lightly optimised, line tables only: readable reports at about two thirds of the compile
# time of the other choices tried.
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -gline-tables-only -w"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DTVX_BUILD_BENCH=OFF -DTVX_SANITIZE=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
