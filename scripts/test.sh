#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# The tests build in their own folder (./build-ci, or $TV_BUILD_DIR) with the
# CI build type (no debug information) and without the benchmarks.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TV_BUILD_DIR="${TV_BUILD_DIR:-$ROOT/build-ci}"
export TV_BUILD_TYPE="${TV_BUILD_TYPE:-CI}"
export TV_BUILD_BENCH="${TV_BUILD_BENCH:-OFF}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$TV_BUILD_DIR"
ctest --output-on-failure -j "${TV_JOBS:-$(nproc)}" "$@"
