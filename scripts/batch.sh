#!/usr/bin/env bash
# Runs tvxcad once per drawing of a folder under GNU parallel, each run on a registry of its own:
#   scripts/batch.sh [options] IN_FOLDER OUT_FOLDER
#     -s, --script FILE    the script every drawing runs (without one each drawing is read and saved)
#     -r, --registry FILE  a registry database each run starts from (copied; default: an empty one)
#     -j, --jobs N         runs at a time (default: one per core; GNU parallel's -j forms)
#     -t, --timeout SEC    a run still going after SEC seconds fails (default 300)
#     -S, --sshlogin LIST  handed to GNU parallel: spread the runs over these machines (the same
#                          paths must exist there, e.g. a shared folder)
# Each drawing IN_FOLDER/a/b.dxf is saved as OUT_FOLDER/a/b.dxf with its transcript beside it
# (a/b.log); the run starts in OUT_FOLDER/a, where files the script names relatively are written.
# One line per drawing ("ok a/b.dxf" or "FAILED a/b.dxf: reason") goes to the screen and to
# OUT_FOLDER/batch.log, then a summary; the status is 0 only when every drawing went through.
# $TVXCAD names another tvxcad than build/bin/tvxcad.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tvxcad="${TVXCAD:-$here/../build/bin/tvxcad}"

# One drawing: --one IN_FOLDER OUT_FOLDER SCRIPT REGISTRY TIMEOUT INSTALL RELATIVE-PATH
if [ "${1:-}" = "--one" ]; then
  in="$2" out="$3" script="${4#-}" registry="${5#-}" limit="$6" rel="$8"
  export TVX_INSTALL_DIR="$7"
  target="$out/${rel%.*}.dxf"
  log="$out/${rel%.*}.log"
  mkdir -p "$(dirname "$target")"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  if [ -n "$registry" ]; then cp "$registry" "$work/registry.db"; fi
  args=(--registry "$work/registry.db")
  if [ -n "$script" ]; then
    args+=(--script "$script")
  else
    : >"$work/empty.scr"
    args+=(--script "$work/empty.scr")
  fi
  rm -f "$target"
  status=0
  # From the output folder: files the script writes by a relative name land beside the drawing.
  (cd "$(dirname "$target")" && timeout -k 5 "$limit" "$tvxcad" "${args[@]}" --save "$target" "$in/$rel") \
    >"$log" 2>"$work/stderr" </dev/null || status=$?
  cat "$work/stderr" >>"$log"
  if [ "$status" = 0 ] && [ -s "$target" ]; then
    echo "ok $rel"
  else
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
      reason="no end after $limit s"
    else
      reason="$(grep -v '^$' "$work/stderr" | tail -n 1)"
      [ -n "$reason" ] || reason="tvxcad exited with status $status"
    fi
    echo "FAILED $rel: $reason"
  fi
  exit 0
fi

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
script="" registry="" jobs="" limit=300 sshlogin=""
while [ $# -gt 0 ]; do
  case "$1" in
    -s | --script) script="$2"; shift 2 ;;
    -r | --registry) registry="$2"; shift 2 ;;
    -j | --jobs) jobs="$2"; shift 2 ;;
    -t | --timeout) limit="$2"; shift 2 ;;
    -S | --sshlogin) sshlogin="$2"; shift 2 ;;
    -h | --help) usage ;;
    --) shift; break ;;
    -*) echo "batch: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# = 2 ] || usage
command -v parallel >/dev/null || { echo "batch: GNU parallel is missing (scripts/deps.sh installs it)" >&2; exit 2; }
[ -x "$tvxcad" ] || { echo "batch: $tvxcad is missing; build it first (scripts/build.sh)" >&2; exit 2; }
in="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
for f in "$script" "$registry"; do
  [ -z "$f" ] || [ -f "$f" ] || { echo "batch: no such file: $f" >&2; exit 2; }
done
[ -z "$script" ] || script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
[ -z "$registry" ] || registry="$(cd "$(dirname "$registry")" && pwd)/$(basename "$registry")"

popts=()
[ -z "$jobs" ] || popts+=(-j "$jobs")
[ -z "$sshlogin" ] || popts+=(--sshlogin "$sshlogin")
list="$out/.drawings"
(cd "$in" && find . -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -printf '%P\n' | LC_ALL=C sort) >"$list"
total=$(wc -l <"$list")
if [ "$total" = 0 ]; then
  echo "batch: no drawings (.dxf, .dwg) in $in" >&2
  exit 2
fi
# The runs' install folder: links to the build's, since the start-up module copies its GUI
# variant over TvxGUI.arx there and the build's own must stay as it was built.
install="$out/.install"
rm -rf "$install"
mkdir -p "$install"
for f in "$(dirname "$tvxcad")"/*; do ln -s "$(realpath "$f")" "$install/"; done
# -q keeps every argument one word; "-" stands for an empty one.
parallel "${popts[@]}" -q --will-cite --line-buffer -a "$list" \
  "$here/batch.sh" --one "$in" "$out" "${script:--}" "${registry:--}" "$limit" "$install" {} |
  tee "$out/batch.log"
rm -rf "$list" "$install"
failed=$(grep -c '^FAILED ' "$out/batch.log" || true)
echo "batch: $total drawings, $((total - failed)) saved, $failed failed (log: $out/batch.log)"
if [ "$failed" != 0 ]; then
  grep '^FAILED ' "$out/batch.log" | sed 's/^/  /'
  exit 1
fi
