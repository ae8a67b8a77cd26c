#!/usr/bin/env bash
# Refreshes tests/test-costs.txt from the last full CTest run of a build
# folder (default ./build-ci): each test class with the seconds it took.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build-ci}"
python3 - "$BUILD/Testing/Temporary/LastTest.log" "$ROOT/tests/test-costs.txt" <<'PY'
import re, sys
log = open(sys.argv[1], errors="replace").read()
runs = re.findall(r"^\d+/\d+ Testing: (\S+).*?Test time =\s+([\d.]+) sec", log, re.S | re.M)
rows = sorted(((float(t), n) for n, t in runs if not n.startswith("pg.")), reverse=True)
if len(rows) < 100:
    sys.exit("that log holds %d tests, not a full run" % len(rows))
with open(sys.argv[2], "w") as out:
    out.write("# Seconds each test class took in the last full run (scripts/test-costs.sh).\n"
              "# CTest starts the costly ones first, so a fresh build folder, which has\n"
              "# no cost data of its own yet, does not end on a long test that started\n"
              "# late. Only the order matters; a class missing here starts after these.\n")
    for t, n in rows:
        out.write("%s %.1f\n" % (n, t))
PY
