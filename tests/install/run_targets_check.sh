#!/usr/bin/env bash
# scripts/run builds the "game" build preset; on a fresh clone that must build the program and
# its data only: no test, benchmark, fuzz target or asset generator. Configures the preset into a
# scratch folder and lists the commands ninja would run for its targets.
#   run_targets_check.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
targets=$(sed -n 's/.*"name": "game", "configurePreset": "game", "targets": \[\(.*\)\].*/\1/p' \
    "$SOURCE_DIR/CMakePresets.json" | tr -d '",')
[[ -n $targets ]] || { echo "FAIL: no build preset \"game\" with targets" >&2; exit 1; }
(cd "$SOURCE_DIR" && cmake --preset game -B "$WORK/build" >"$WORK/configure.log" 2>&1) ||
    { cat "$WORK/configure.log" >&2; exit 1; }
# shellcheck disable=SC2086
ninja -C "$WORK/build" -t commands $targets >"$WORK/plan"
grep -q 'nonogram' "$WORK/plan" || { echo "FAIL: the plan does not build the game" >&2; exit 1; }
if grep -E '/tests/|/bench/|/fuzz/|/generators/|gtest|benchmark' "$WORK/plan"; then
    echo "FAIL: scripts/run would build the steps above" >&2
    exit 1
fi
echo "scripts/run builds $(grep -c . "$WORK/plan") steps, none of them a test, benchmark or generator"
