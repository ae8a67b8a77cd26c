#!/usr/bin/env bash
# Configures (once) and builds the project into ./build (or $TV_BUILD_DIR).
# TV_BUILD_TYPE chooses the build type of a new build folder (RelWithDebInfo;
# the tests use CI), TV_BUILD_BENCH=ON|OFF the benchmarks (ON).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TV_BUILD_DIR:-$ROOT/build}"
JOBS="${TV_JOBS:-$(nproc)}"
# ccache keeps its own cache folder and settings: naming the folder here made
# it ignore the user's configuration (its size limit among them) and evict the
# cache down to its 5 GB default in every build.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE="${TV_BUILD_TYPE:-RelWithDebInfo}" \
    -DTV_BUILD_BENCH="${TV_BUILD_BENCH:-ON}"
fi
# Meta-object code of test files is cached by cmake/moc.sh.in; entries unused
# for a month go.
MOC_CACHE="${TV_MOC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tv-moc}"
if [ -d "$MOC_CACHE" ]; then
  find "$MOC_CACHE" -mindepth 2 -maxdepth 2 -mtime +30 -exec rm -rf {} + 2>/dev/null || true
fi
cmake --build "$BUILD" -j "$JOBS" "$@"
