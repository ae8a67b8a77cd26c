#!/usr/bin/env bash
# Memory errors and undefined behaviour, by hand: builds the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer into a build folder of its
# own (./build-asan, or $TV_ASAN_BUILD_DIR) and runs the random walks, the
# front-desk road tests, both command censuses (the look-only one too) and
# the account set's lifetime test of the main window. The first report of
# either sanitizer fails the test that made it; the figures (time, tests
# run, tests failed, sanitizer reports) are printed at the end and each
# report is in the log it names.
#
#   bash scripts/sanitize.sh                         # the set above
#   TV_ASAN_TESTS='^walk\.' bash scripts/sanitize.sh  # a CTest pattern of your own
#   TV_ASAN_TESTS='^(road|billwindow|frontdesk)\.' bash scripts/sanitize.sh
#
# Leaks are not looked for: Qt keeps much of what it allocates to the end of
# the process, so a leak report would be all Qt's.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TV_ASAN_BUILD_DIR:-$ROOT/build-asan}"
JOBS="${TV_JOBS:-2}"
TESTS="${TV_ASAN_TESTS:-^(walk\.|road\.|app\.census|shell\.setlifetime)}"
FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

start=$(date +%s)
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=CI -DTV_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_CI="$FLAGS" -DCMAKE_C_FLAGS_CI="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS_CI="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS_CI="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS_CI="-fsanitize=address,undefined" >/dev/null
fi
# The test executables the set needs (tst_platform starts the PostgreSQL
# cluster the tests share), the program and its shipped databases.
TV_BUILD_DIR="$BUILD" TV_JOBS="$JOBS" bash "$ROOT/scripts/build.sh" \
  --target tvbath shipped_databases tst_platform tst_walk tst_road tst_road_ui tst_app tst_shell_ui
built=$(date +%s)

LOG="$BUILD/test-artifacts/sanitize-$(date +%Y%m%d-%H%M%S).log"
mkdir -p "$(dirname "$LOG")"
cd "$BUILD"
status=0
QT_QPA_PLATFORM=offscreen ctest -j "$JOBS" -R "$TESTS" --output-on-failure --timeout 3600 >"$LOG" 2>&1 || status=$?
end=$(date +%s)

ran=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#' "$LOG" || true)
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#.*\*\*\*|^ *[0-9]+/[0-9]+ Test +#.*(Failed|Exception|Timeout)' "$LOG" || true)
reports=$(grep -cE '^==[0-9]+==ERROR: AddressSanitizer|runtime error:' "$LOG" || true)
echo "sanitizer run: $ran tests, $failed failed, $reports sanitizer reports;" \
  "build $((built - start)) s, tests $((end - built)) s"
echo "log: $LOG"
exit "$status"
