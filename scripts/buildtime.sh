#!/usr/bin/env bash
# Measures the build in a folder of its own (build-time/, same options as scripts/build.sh) without
# the compiler cache: a clean build of the product alone (target "product": tvxcad, the platform,
# every module, the data files), a clean build of everything (product, tests, benchmarks) and a
# rebuild of everything after touching platform/db/dbents.h. Prints, for each, the wall time and the
# CPU time (user + system of every compiler and linker run), and the number of objects compiled.
# Parallel jobs: $TVX_JOBS, default one per core. CPU time is the figure to compare: on a busy
# machine the wall time says more about the neighbours. "scripts/buildtime.sh product" measures the
# product alone (the first figure); "... TARGET..." a clean build of those targets. The build's
# defaults (clang and lld when installed, line tables only) unless the environment says otherwise:
# CC/CXX choose the compiler, $TVX_CMAKE_OPTIONS adds configure options (e.g. -DTVX_FULL_DEBUG=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TVX_JOBS:-$(nproc)}"
dir=build-time
export CCACHE_DISABLE=1

configure() {
  rm -rf "$dir"
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TVX_CMAKE_OPTIONS:-} >/dev/null
}

measure() {  # label target...
  local label=$1 times
  shift
  /usr/bin/time -f "%e %U %S" -o "$dir/.time" ninja -C "$dir" -j "$jobs" "$@" >"$dir/.log" 2>&1 || {
    cat "$dir/.log"
    exit 1
  }
  read -r wall user sys <"$dir/.time"
  local objects
  objects=$(grep -c 'Building CXX object\|Building C object' "$dir/.log" || true)
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$sys" -v o="$objects" 'BEGIN {
    printf "%-34s wall %6.1f min   CPU %6.1f min (user %.1f, sys %.1f)   %d objects\n",
           l, w / 60, (u + s) / 60, u / 60, s / 60, o }'
}

echo "== build time, $jobs jobs, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
configure
echo "== $(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake) ${TVX_CMAKE_OPTIONS:-}"
if [ $# -gt 0 ]; then
  label="clean build, $*"
  [ "$*" = product ] && label="clean build, product alone"
  measure "$label" "$@"
  exit 0
fi
measure "clean build, product alone" product
configure
measure "clean build, everything" all
touch platform/db/dbents.h
measure "rebuild after touching dbents.h" all
