#!/bin/sh
# fuzz.sh FOLDER SECONDS TARGET...
#
# Runs each libFuzzer target FOLDER/TARGET for SECONDS on its corpus
# (fuzz/corpus/NAME for fuzz_NAME, only read: what the run finds new goes to a
# scratch folder) and prints a line for each: the time, the inputs run, the
# coverage reached, and what it found. A crash, a leak, a timeout or running
# out of memory is written to build-fuzz/findings/ and fails the run: add the
# input to the target's corpus (it then runs in make test) and fix the fault.
set -eu
[ $# -ge 3 ] || { echo "usage: fuzz.sh FOLDER SECONDS TARGET..." >&2; exit 2; }
folder=$1 seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
findings=$root/build-fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

failed=0
printf "%-16s %8s %9s %9s  %s\n" target seconds inputs coverage found
for target in "$@"; do
  name=${target#fuzz_}
  mkdir -p "$work/$name"
  start=$(date +%s)
  if "$folder/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$findings/$name-" -print_final_stats=1 "$work/$name" "$root/fuzz/corpus/$name" \
       >"$work/$name.log" 2>&1; then
    found="nothing"
  else
    found="FAULT (see $findings and the log above)"
    failed=1
    tail -n 60 "$work/$name.log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -n 1 | cut -d' ' -f2)
  printf "%-16s %8s %9s %9s  %s\n" "$target" $(( $(date +%s) - start )) "${runs:-?}" "${cov:-?}" "$found"
done
exit $failed
