#!/usr/bin/env bash
# The end-to-end crash test run again and again with four busy processes beside it and pictures
# of megapixels, as on a user's busy machine: random commands (paste, drop, Delete, Undo, Clear
# All, Consolidate, Add Clips, Save As, Save All), kill -9 at a random moment, restart, Yes or No.
# Each run has a seed of its own; a failure names it, and VISTREL_CRASH_SEED repeats it.
# Arguments: [RUNS (10)] [SCALE (30: pictures of about 2 to 6 MP)] [FIRST SEED (1)].
# Not in CI: it takes minutes, and its point is the load.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
scale=${2:-30}
first=${3:-1}
# The tests from the Debug build drive the optimized program, as users run it.
scripts/setup.sh test build Debug >/dev/null || exit 1
scripts/setup.sh bench build-bench Release -DVISTREL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null || exit 1

busy=()
for _ in 1 2 3 4; do
  (while :; do :; done) >/dev/null 2>&1 &
  busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null' EXIT

failed=()
for ((seed = first; seed < first + runs; seed++)); do
  if VISTREL_CRASH_SEED=$seed VISTREL_CRASH_SCALE=$scale VISTREL_E2E_PROGRAM=build-bench/vistrel \
      build/tests/vistrel_e2e --gtest_filter='CrashAndRestore.KilledAtRandom*' \
      >"build/crash-seed-$seed.log" 2>&1; then
    echo "seed $seed: passed ($(grep -c 'restored' "build/crash-seed-$seed.log") restores)"
  else
    echo "seed $seed: FAILED, see build/crash-seed-$seed.log"
    failed+=("$seed")
  fi
done
echo "$((runs - ${#failed[@]})) of $runs runs passed under load${failed[*]:+; failed seeds: ${failed[*]}}"
((${#failed[@]} == 0))
