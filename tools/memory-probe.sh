#!/bin/sh
# memory-probe.sh [-r ROUNDS] [-f FRAMES] [-b BUDGET_MB] PROGRAM
#
# Plays every scene PROGRAM lists with --scenes in turn, ROUNDS times (default
# 50), each for FRAMES frames (default 6), in a 1280×720 window on a private
# Xvfb screen, and prints one line:
#   first_peak_mb  the peak resident memory over the first round (every scene's first visit)
#   end_rss_mb     resident memory at the end, the last round done and the app at rest
#   peak_mb        the peak over every round
#   growth_mb      end_rss_mb − first_peak_mb
# Exits 1 when growth_mb is over BUDGET_MB (default 10): memory must follow
# the scene in use, not the number of visits. Needs Xvfb (tools/setup.sh).
set -eu
. "$(dirname "$0")/private_display.sh"
rounds=50 frames=6 budget=10
while getopts r:f:b: opt; do
  case $opt in r) rounds=$OPTARG ;; f) frames=$OPTARG ;; b) budget=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: memory-probe.sh [-r ROUNDS] [-f FRAMES] [-b BUDGET_MB] PROGRAM" >&2; exit 2; }
program=$(realpath "$1")

work=$(mktemp -d)
xpid=""
child=""
cleanup() {
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A free display of our own.
start_private_display 1280x720 300
export DISPLAY=":$n"

# The rounds; a screenshot marks the end of the first round and of the last.
scenes=$("$program" --scenes)
round=0
while [ $round -lt "$rounds" ]; do
  round=$((round + 1))
  for s in $scenes; do printf 'scene %s\nframes %s\n' "$s" "$frames"; done
  [ $round -ne 1 ] || printf 'shot %s/first.png\n' "$work"
done >"$work/script.txt"
printf 'shot %s/end.png\nwait 3\n' "$work" >>"$work/script.txt"

mkdir "$work/home"
HOME="$work/home" "$program" --size 1280 720 --script "$work/script.txt" >"$work/out" 2>&1 &
child=$!
kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$child/status" 2>/dev/null; }
first="" end="" peak=""
while [ -e "/proc/$child" ]; do
  if [ -z "$first" ] && [ -e "$work/first.png" ]; then first=$(kb VmHWM); fi
  if [ -z "$end" ] && [ -e "$work/end.png" ]; then
    sleep 1
    end=$(kb VmRSS) peak=$(kb VmHWM)
  fi
  sleep 0.05
done
wait "$child" || { echo "memory-probe: the program failed:" >&2; cat "$work/out" >&2; exit 4; }
child=""
[ -n "$first" ] && [ -n "$end" ] || { echo "memory-probe: the program ended before its rounds" >&2; exit 4; }

printf "%-28s %13s %10s %8s %10s\n" loads first_peak_mb end_rss_mb peak_mb growth_mb
awk -v f="$first" -v e="$end" -v p="$peak" -v r="$rounds" -v s="$(echo $scenes | wc -w)" -v b="$budget" 'BEGIN {
  g = (e - f) / 1024
  printf "%-28s %13.1f %10.1f %8.1f %10.1f\n", r " rounds of " s " scenes", f / 1024, e / 1024, p / 1024, g
  if (g > b) { printf "memory-probe: %.1f MB more than the first visits peak, over the budget of %s MB\n", g, b; exit 1 }
}'
