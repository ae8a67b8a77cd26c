#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "${TV_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j "${TV_JOBS:-$(nproc)}" "$@"
