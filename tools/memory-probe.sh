#!/bin/sh
# memory-probe.sh [-r ROUNDS] [-f FRAMES] [-b BUDGET_MB] PROGRAM
#
# Plays every scene PROGRAM lists with --scenes in turn, ROUNDS times (default
# 50), each for FRAMES frames (default 6), in a 1280×720 window on a private
# Xvfb screen. Each round ends back at the menu, at rest, where the probe reads
# two figures of that round:
#   peak_mb  the peak resident memory during the round (the kernel's high-water
#            mark, set back to the current size after each reading)
#   rest_mb  resident memory at rest at the menu once the round is done
# It prints them for a few rounds, then the range of each from the second round
# on (the first holds every first visit's caches and fonts), and exits 1 when
# either range is wider than BUDGET_MB (default 5): memory must follow the
# scene in use, not the number of visits. Needs Xvfb (tools/setup.sh).
set -eu
. "$(dirname "$0")/private_display.sh"
rounds=50 frames=6 budget=5
while getopts r:f:b: opt; do
  case $opt in r) rounds=$OPTARG ;; f) frames=$OPTARG ;; b) budget=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: memory-probe.sh [-r ROUNDS] [-f FRAMES] [-b BUDGET_MB] PROGRAM" >&2; exit 2; }
[ "$rounds" -ge 2 ] || { echo "memory-probe: at least 2 rounds" >&2; exit 2; }
program=$(realpath "$1")

start_work

start_private_display 1280x720
export DISPLAY=":$n"

# The rounds. After each, back at the menu and settled, a line on the output
# ("dump /") says the round is done; the program then rests while it is read.
scenes=$("$program" --scenes)
round=0
while [ $round -lt "$rounds" ]; do
  round=$((round + 1))
  for s in $scenes; do printf 'scene %s\nframes %s\n' "$s" "$frames"; done
  printf 'scene MainMenu\nwait 0.3\ndump /\nwait 0.5\n'
done >"$work/script.txt"

mkdir "$work/home"
HOME="$work/home" "$program" --size 1280 720 --script "$work/script.txt" >"$work/out" 2>"$work/log" &
child=$!
kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$child/status" 2>/dev/null; }
done_rounds=0
: >"$work/rounds"
while [ -e "/proc/$child" ]; do
  ended=$(grep -c '^{' "$work/out" 2>/dev/null || true)
  if [ "${ended:-0}" -gt "$done_rounds" ]; then
    done_rounds=$ended
    peak=$(kb VmHWM) rest=$(kb VmRSS)
    [ -z "$peak" ] || echo "$done_rounds $peak $rest" >>"$work/rounds"
    # The next round's peak starts from here.
    echo 5 >"/proc/$child/clear_refs" 2>/dev/null || true
  fi
  sleep 0.05
done
wait "$child" || { echo "memory-probe: the program failed:" >&2; cat "$work/log" >&2; exit 4; }
child=""
[ "$(wc -l <"$work/rounds")" -eq "$rounds" ] || {
  echo "memory-probe: $(wc -l <"$work/rounds") of $rounds rounds were read (the program ended early or a round went unseen)" >&2
  exit 4
}

echo "$(echo $scenes | wc -w) scenes a round, $rounds rounds"
awk -v b="$budget" -v last="$rounds" '
  { peak[$1] = $2 / 1024; rest[$1] = $3 / 1024 }
  END {
    printf "%-8s %8s %8s\n", "round", "peak_mb", "rest_mb"
    for (r = 1; r <= last; r++)
      if (r <= 3 || r == 10 || r == 25 || r == last) printf "%-8s %8.1f %8.1f\n", r, peak[r], rest[r]
    pl = ph = peak[2]; rl = rh = rest[2]
    for (r = 3; r <= last; r++) {
      if (peak[r] < pl) pl = peak[r]; if (peak[r] > ph) ph = peak[r]
      if (rest[r] < rl) rl = rest[r]; if (rest[r] > rh) rh = rest[r]
    }
    printf "from round 2: peak %.1f to %.1f MB (range %.1f), rest %.1f to %.1f MB (range %.1f)\n", pl, ph, ph - pl, rl, rh, rh - rl
    if (ph - pl > b || rh - rl > b) { printf "memory-probe: memory changes by more than %s MB from round to round\n", b; exit 1 }
  }' "$work/rounds"
