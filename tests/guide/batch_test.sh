#!/usr/bin/env bash
# scripts/batch.sh over 50 drawings of Debian's librecad-data, spread over the package's folders
# (two of them in a folder with a blank in its name), on all cores: every drawing goes through, and
# every saved drawing reads in ezdxf without audit errors.
#   batch_test.sh SOURCE_DIR BIN_DIR PYTHON        (exit 77: skipped)
set -euo pipefail
src="$1" bin="$2" py="$3"
command -v parallel >/dev/null || { echo "GNU parallel is missing: skipped"; exit 77; }
"$py" -c 'import ezdxf' 2>/dev/null || { echo "ezdxf is missing: skipped"; exit 77; }
mapfile -t all < <(dpkg -L librecad-data 2>/dev/null | grep -i '\.dxf$' | LC_ALL=C sort || true)
[ "${#all[@]}" -ge 50 ] || { echo "librecad-data is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/library parts"
step=$(( ${#all[@]} / 50 ))
for i in $(seq 0 49); do
  f="${all[$((i * step))]}"
  # Names repeat across the package's folders: each copy keeps its own name.
  dir="$work/in/$(basename "$(dirname "$f")")"
  [ "$i" -ge 2 ] || dir="$work/in/library parts"
  mkdir -p "$dir"
  cp "$f" "$dir/$i-$(basename "$f")"
done
printf 'ZOOM E\n(setvar "DIMSCALE" 2.0)\n' >"$work/each.scr"
TVXCAD="$bin/tvxcad" "$src/scripts/batch.sh" -s "$work/each.scr" "$work/in" "$work/out" >"$work/batch.txt" 2>&1 || {
  cat "$work/batch.txt"
  echo "the batch failed"
  exit 1
}
tail -n 1 "$work/batch.txt"
grep -q '^batch: 50 drawings, 50 saved, 0 failed' "$work/batch.txt" || { cat "$work/batch.txt"; exit 1; }
[ "$(grep -c '^ok ' "$work/out/batch.log")" = 50 ] || { echo "not one log line per drawing"; exit 1; }
"$py" - "$work/out" <<'PY'
import pathlib, sys
from ezdxf import recover
out = sorted(pathlib.Path(sys.argv[1]).rglob("*.dxf"))
bad = []
for path in out:
    doc, auditor = recover.readfile(str(path))
    if auditor.has_errors:
        bad.append("%s: %s" % (path, "; ".join(e.message for e in auditor.errors[:3])))
    elif doc.header.get("$DIMSCALE") != 2.0:
        bad.append("%s: the script did not run (DIMSCALE %s)" % (path, doc.header.get("$DIMSCALE")))
print(len(out), "saved drawings read")
for b in bad:
    print("FAILED", b)
sys.exit(1 if bad or len(out) != 50 else 0)
PY

# A drawing that cannot be read is one FAILED line with tvxcad's reason, the others still go
# through, and the batch ends non-zero with the failure in its summary.
mkdir -p "$work/mixed"
echo "not a drawing" >"$work/mixed/broken.dxf"
cp "${all[0]}" "$work/mixed/good.dxf"
if TVXCAD="$bin/tvxcad" "$src/scripts/batch.sh" "$work/mixed" "$work/mixed-out" >"$work/mixed.txt" 2>&1; then
  cat "$work/mixed.txt"; echo "a failed drawing did not fail the batch"; exit 1
fi
grep -q '^FAILED broken.dxf: .*not a drawing file' "$work/mixed.txt" &&
  grep -q '^ok good.dxf' "$work/mixed.txt" &&
  grep -q '^batch: 2 drawings, 1 saved, 1 failed' "$work/mixed.txt" || { cat "$work/mixed.txt"; exit 1; }
echo "the failed drawing is reported"
