#!/usr/bin/env bash
# Runs each test executable of a build folder whole: every class of a folder
# in one process, one after the other, as a developer runs it by hand. CTest
# runs one class per process, so a class that leaves state behind (a window,
# a global, a setting) for the classes after it shows only here. Run it
# before a stop, after scripts/test.sh (or a build) of the same folder.
#
#   bash scripts/test-whole.sh                  every executable of ./build-ci
#   bash scripts/test-whole.sh tst_reports_ui   only these
#
# TV_BUILD_DIR names another build folder, TV_JOBS how many run side by side
# (default: half the cores). Each executable starts its own PostgreSQL server
# for its PostgreSQL rows. The output of each run is kept in
# <build>/test-whole/<executable>.log; a failed run names its failing tests,
# and the classes that left a window shown are named under their executable.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TV_BUILD_DIR:-$ROOT/build-ci}"
JOBS="${TV_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD" || exit 2
mkdir -p test-whole

mapfile -t exes < <(find tests -maxdepth 2 -type f -name 'tst_*' -perm -u+x | sort)
if [ "$#" -gt 0 ]; then
  wanted=" $* "
  filtered=()
  for e in "${exes[@]}"; do [[ "$wanted" == *" $(basename "$e") "* ]] && filtered+=("$e"); done
  exes=("${filtered[@]}")
fi
[ "${#exes[@]}" -gt 0 ] || { echo "no test executables in $BUILD/tests"; exit 2; }

run_one() {
  local exe="$1" name log
  name="$(basename "$exe")"
  log="test-whole/$name.log"
  local start=$SECONDS left
  # The census walks have their own engine switch and take minutes each.
  if TV_CENSUS_ENGINE=sqlite QTEST_FUNCTION_TIMEOUT=1500000 timeout 3600 "$exe" >"$log" 2>&1; then
    echo "PASS $name ($(( SECONDS - start )) s)"
  else
    echo "FAIL $name ($(( SECONDS - start )) s): $(grep -E '^FAIL!' "$log" | sed -E 's/^FAIL! +: +//; s/\(.*//' | sort -u | tr '\n' ' ')"
  fi
  # The classes that left a window shown for the ones after them.
  left="$(grep -E '^LEFT BEHIND by ' "$log" | sed -E 's/^LEFT BEHIND by ([^:]*):.*/\1/' | sort -u | tr '\n' ' ')"
  [ -z "$left" ] || echo "     $name: windows left shown by $left"
}
export -f run_one

start=$SECONDS
results="$(printf '%s\n' "${exes[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {})"
echo "$results" | sort -k2
passed=$(grep -c '^PASS' <<<"$results")
failed=$(grep -c '^FAIL' <<<"$results")
echo "whole executables in $(( SECONDS - start )) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
