#!/bin/sh
# Fuzzes one target for SECONDS, starting from its seed corpus, and prints
# how many inputs it ran and the coverage it reached (libFuzzer's final
# figures). New inputs go to WORK, emptied first, never into the seeds; an
# input that fails is kept beside it as WORK-crash-... (or -timeout-,
# -leak-, -oom-) and the whole log is shown.
#
#   run_fuzzer.sh FUZZER SECONDS WORK SEEDS
set -u
fuzzer=$1
seconds=$2
work=$3
seeds=$4
name=$(basename "$fuzzer")

rm -rf "$work"
mkdir -p "$work"
log=$work.log
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
  -artifact_prefix="$work-" "$work" "$seeds" >"$log" 2>&1
status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
coverage=$(sed -n 's/^#[0-9]*[[:space:]]*DONE[[:space:]]*cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/cov: \1 edges, ft: \2 features, corpus: \3 inputs/p' "$log")
if [ "$status" -ne 0 ]; then
  cat "$log"
  echo "$name: FAILED (exit status $status); the input is kept as $work-*"
  exit 1
fi
echo "$name: ${executions:-?} executions in ${seconds} s, ${coverage:-no final figures}"
