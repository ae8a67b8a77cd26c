#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its embedded
# default: SQLite, with a demo account set in ./work (or $TVBATH_HOME).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
# The program alone (with its shipped databases): the tests and benchmarks are
# built by their own commands.
bash "$ROOT/scripts/build.sh" --target tvbath
export TVBATH_HOME="${TVBATH_HOME:-$ROOT/work}"
# A new account set starts as the demo bath house (hand cards, rooms,
# technicians, rate lists, services and drinks); an existing one is kept.
export TVBATH_DEMO="${TVBATH_DEMO:-1}"
mkdir -p "$TVBATH_HOME"
exec "${TV_BUILD_DIR:-$ROOT/build}/bin/tvbath" "$@"
