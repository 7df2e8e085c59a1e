#!/usr/bin/env bash
# usage: run_fuzz.sh TARGET SEEDS WORKDIR SECONDS [libFuzzer options...]
# Runs one fuzz target for SECONDS seconds from the seed corpus SEEDS (read only) in its run folder
# WORKDIR: new inputs go to WORKDIR/corpus, crashing inputs to WORKDIR/artifacts, its log to
# WORKDIR/fuzz.log and, with -jobs=N, the log of each job to WORKDIR/fuzz-J.log. Prints the number
# of executions and the executions per second; fails when the target crashed, leaked, timed out or
# broke one of its checks.
set -u
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus" "$work/artifacts"
# The target runs in its run folder: the names given are taken from here.
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
target=$(absolute "$target") seeds=$(absolute "$seeds") work=$(absolute "$work")
options=()
for option in "$@"; do
  case $option in
    -dict=*) options+=("-dict=$(absolute "${option#-dict=}")") ;;
    *) options+=("$option") ;;
  esac
done
log="$work/fuzz.log"
rm -f "$work"/fuzz-*.log
(cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" "${options[@]}" "$work/corpus" "$seeds") >"$log" 2>&1
rc=$?
# The final statistics of the run, or of all its jobs together (whose logs the run's log repeats).
logs=("$work"/fuzz-*.log)
[ -f "${logs[0]}" ] || logs=("$log")
total() {
  sed -n "s/^stat::$1: *//p" "${logs[@]}" | awk '{ s += $1; n++ } END { if (n) print s }'
}
runs=$(total number_of_executed_units)
rate=$(total average_exec_per_sec)
echo "$(basename "$target"): ${runs:-unknown} executions in $seconds s, ${rate:-unknown} executions per second (run folder: $work, log: $log)"
if [ "$rc" -ne 0 ]; then
  for failed in "${logs[@]}"; do
    echo "FAILED with exit code $rc; the end of $failed:"
    tail -n 80 "$failed"
  done
  exit 1
fi
