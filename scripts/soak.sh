#!/usr/bin/env bash
# The long walk, by hand: seeded walks of the desk and the office over a
# range of seeds on both engines (by default seeds 1-67 of 150 steps each,
# 10,050 steps an engine), the books checked after every step; then two
# desks walking one server set at once over a range of seeds (by default
# 1-20 of 120 rounds each). Prints, per engine and for the two desks, the
# seeds walked, the steps (rounds), the breaks and the time; each break
# with its seed and its steps is in the log it names.
#
#   bash scripts/soak.sh                 # seeds 1-67, 150 steps, both engines; two desks 1-20, 120 rounds
#   TV_SOAK_SEEDS=100-199 TV_SOAK_STEPS=300 bash scripts/soak.sh
#   TV_SOAK_ENGINES=sqlite bash scripts/soak.sh
#   TV_SOAK_DESK_SEEDS=21-60 TV_SOAK_DESK_ROUNDS=200 TV_SOAK_ENGINES=desks bash scripts/soak.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TV_BUILD_DIR="${TV_BUILD_DIR:-$ROOT/build-ci}"
export TV_BUILD_TYPE="${TV_BUILD_TYPE:-CI}"
export TV_BUILD_BENCH="${TV_BUILD_BENCH:-OFF}"
SEEDS="${TV_SOAK_SEEDS:-1-67}"
STEPS="${TV_SOAK_STEPS:-150}"
ENGINES="${TV_SOAK_ENGINES:-sqlite pg desks}"
DESK_SEEDS="${TV_SOAK_DESK_SEEDS:-1-20}"
DESK_ROUNDS="${TV_SOAK_DESK_ROUNDS:-120}"
bash "$ROOT/scripts/build.sh" --target tst_walk >/dev/null
export QT_QPA_PLATFORM=offscreen
LOG="$TV_BUILD_DIR/test-artifacts/soak-$(date +%Y%m%d-%H%M%S).log"
mkdir -p "$(dirname "$LOG")"
cd "$TV_BUILD_DIR"
for engine in $ENGINES; do
  start=$(date +%s)
  if [ "$engine" = desks ]; then
    # Two desks on one server set: one data row per seed of the first desk.
    TV_WALK_SEEDS="$DESK_SEEDS" TV_WALK_ROUNDS="$DESK_ROUNDS" \
      QTEST_FUNCTION_TIMEOUT=86400000 tests/walk/tst_walk walkdesks twoDesksWalkOneSet -maxwarnings 0 >>"$LOG" 2>&1 || true
    end=$(date +%s)
    walked=$(grep -cE "^(PASS|FAIL!) +: TestWalkDesks::twoDesksWalkOneSet\(seed " "$LOG" || true)
    broke=$(grep -cE "^FAIL! +: TestWalkDesks::twoDesksWalkOneSet\(seed " "$LOG" || true)
    echo "two desks: seeds $DESK_SEEDS ($walked walked), $DESK_ROUNDS rounds each ($((walked * DESK_ROUNDS)) rounds), $broke breaks, $((end - start)) s"
    continue
  fi
  # One data row per seed; a break is shrunk (fewer replays than in the
  # suite) and reported, and the next seed goes on.
  TV_WALK_ENGINE="$engine" TV_WALK_SEEDS="$SEEDS" TV_WALK_STEPS="$STEPS" TV_WALK_SHRINK="${TV_SOAK_SHRINK:-60}" \
    QTEST_FUNCTION_TIMEOUT=86400000 tests/walk/tst_walk walk seededWalksKeepTheBooks -maxwarnings 0 >>"$LOG" 2>&1 || true
  end=$(date +%s)
  walked=$(grep -cE "^(PASS|FAIL!) +: TestWalk::seededWalksKeepTheBooks\($engine " "$LOG" || true)
  broke=$(grep -cE "^FAIL! +: TestWalk::seededWalksKeepTheBooks\($engine " "$LOG" || true)
  echo "$engine: seeds $SEEDS ($walked walked), $STEPS steps each ($((walked * STEPS)) steps), $broke breaks, $((end - start)) s"
done
echo "log: $LOG"
