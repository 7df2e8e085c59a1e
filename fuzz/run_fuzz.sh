#!/usr/bin/env bash
# usage: run_fuzz.sh TARGET SEEDS WORKDIR SECONDS [libFuzzer options...]
# Runs one fuzz target for SECONDS seconds from the seed corpus SEEDS (read only); new inputs go to
# WORKDIR/corpus, crashing inputs to WORKDIR/artifacts. Prints the number of executions and the
# executions per second; fails when the target crashed, leaked, timed out or broke one of its
# checks.
set -u
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus" "$work/artifacts"
log="$work/fuzz.log"
"$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "$seeds" >"$log" 2>&1
rc=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
echo "$(basename "$target"): ${runs:-unknown} executions in $seconds s, ${rate:-unknown} executions per second (log: $log)"
if [ "$rc" -ne 0 ]; then
  echo "FAILED with exit code $rc; the end of the log:"
  tail -n 80 "$log"
  exit 1
fi
