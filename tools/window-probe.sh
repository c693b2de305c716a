#!/bin/sh
# window-probe.sh [-r RUNS] [-s SETTLE_S] [-o OPENING_S] [-i IDLE_S] [-g WxH] [-n] PROGRAM [SCENE...]
#
# Starts PROGRAM in a window (1280×720 unless -g) on a private Xvfb screen,
# for each scene (default: every scene PROGRAM lists with --scenes), RUNS
# times each (default 3), and prints a table of the medians:
#   first_drawn_ms  from the start to the first frame showing what the window settled on
#   rss_mb, pss_mb  memory once settled (PSS shares the libraries out among their users)
#   threads         once settled
#   still_s         when the screen went still after the scene's opening (its
#                   spins, its first animations): no change for a second, looked
#                   for up to OPENING_S more seconds after settling (default 6;
#                   "-" when the scene always moves, as a belt does)
#   cpu_pct         of one core, every thread, over IDLE_S seconds left alone
#                   (default 5), counted once the opening is over
#   play_cpu_pct    the same while the scene is played: each run starts the
#                   program once more with a script of input (window-probe/play/SCENE.txt,
#                   else window-probe/play/any.txt), its lines up to "# each round:"
#                   once, the rest over and over (-n: left alone only)
# SETTLE_S (default 3) is how long the window is watched before it counts as settled.
# The runs of the two kinds take turns. Each run has a fresh HOME. Needs Xvfb,
# gcc, libx11-dev and libxext-dev (tools/setup.sh).
set -eu
. "$(dirname "$0")/private_display.sh"
runs=3 settle=3 opening=6 idle=5 width=1280 height=720 play=1
while getopts r:s:o:i:g:n opt; do
  case $opt in
    r) runs=$OPTARG ;; s) settle=$OPTARG ;; o) opening=$OPTARG ;; i) idle=$OPTARG ;; n) play=0 ;;
    g) width=${OPTARG%x*} height=${OPTARG#*x} ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: window-probe.sh [-r RUNS] [-s SETTLE_S] [-o OPENING_S] [-i IDLE_S] [-g WxH] [-n] PROGRAM [SCENE...]" >&2; exit 2; }
program=$(realpath "$1")
shift
[ $# -gt 0 ] || set -- $("$program" --scenes)

here=$(cd "$(dirname "$0")" && pwd)
start_work

gcc -O2 -o "$work/first_drawn" "$here/window-probe/first_drawn.c" -lX11 -lXext

start_private_display "${width}x${height}"
export DISPLAY=":$n"


# A script of input for a scene: its start once, its round over and over.
# The scripts' places are for 1280×720, moved to the same places on the screen used.
play_script() {
  file="$here/window-probe/play/$1.txt"
  [ -f "$file" ] || file="$here/window-probe/play/any.txt"
  {
    sed '/^# each round:/,$d' "$file"
    i=0
    while [ $i -lt 300 ]; do sed -n '/^# each round:/,$p' "$file"; i=$((i + 1)); done
  } | awk -v w="$width" -v h="$height" 'BEGIN { kx = w / 1280; ky = h / 720 }
    $1 ~ /^(down|move|up|cancel|tap)$/ { $2 = int($2 * kx); $3 = int($3 * ky) }
    $1 == "drag" { $2 = int($2 * kx); $3 = int($3 * ky); $4 = int($4 * kx); $5 = int($5 * ky) }
    { print }'
}

# One run: the program on a scene (with a script of input when given), its
# figures appended to the file named last.
measure() {
  scene=$1 script=$2 rows=$3
  home=$(mktemp -d -p "$work")
  set -- --scene "$scene" --size "$width" "$height"
  [ -z "$script" ] || set -- "$@" --script "$script"
  # Played, the input starts at once: there is no opening to wait for.
  wait_ms=$((opening * 1000))
  [ -z "$script" ] || wait_ms=0
  HOME=$home "$work/first_drawn" "$((settle * 1000))" "$wait_ms" "$program" "$@" \
    >"$work/line" 2>"$work/log" || { echo "$scene: no window (see the log below)" >&2; cat "$work/log" >&2; exit 4; }
  child=$(sed -n 's/^pid=//p' "$work/line")
  drawn=$(sed -n 's/^first_drawn_ms=//p' "$work/line")
  still=$(sed -n 's/^still_ms=//p' "$work/line")
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$child/status")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$child/smaps_rollup")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$child/status")
  c0=$(cpu_ns "$child") w0=$(date +%s%N)
  sleep "$idle"
  c1=$(cpu_ns "$child") w1=$(date +%s%N)
  stop_child
  awk -v d="$drawn" -v r="$rss" -v p="$pss" -v t="$threads" -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v s="$still" \
    'BEGIN { printf "%s %.0f %.0f %s %.2f %.1f\n", d, r / 1024, p / 1024, t, 100 * c / w, s < 0 ? -1 : s / 1000 }' >>"$rows"
}

printf "%-20s %14s %7s %7s %8s %8s %8s %13s\n" scene first_drawn_ms rss_mb pss_mb threads still_s cpu_pct play_cpu_pct
for scene in "$@"; do
  : >"$work/rows"
  : >"$work/played"
  [ $play -eq 0 ] || play_script "$scene" >"$work/play.txt"
  run=0
  while [ $run -lt "$runs" ]; do
    run=$((run + 1))
    measure "$scene" "" "$work/rows"
    [ $play -eq 0 ] || measure "$scene" "$work/play.txt" "$work/played"
  done
  col() { awk -v k="$1" '{ print $k }' "$2" | median; }
  played=-
  [ $play -eq 0 ] || played=$(col 5 "$work/played")
  still=$(awk '$6 < 0 { n++ } END { if (n > NR / 2) print "-" }' "$work/rows")
  [ -n "$still" ] || still=$(awk '$6 >= 0 { print $6 }' "$work/rows" | median)
  printf "%-20s %14s %7s %7s %8s %8s %8s %13s\n" "$scene" "$(col 1 "$work/rows")" "$(col 2 "$work/rows")" \
    "$(col 3 "$work/rows")" "$(col 4 "$work/rows")" "$still" "$(col 5 "$work/rows")" "$played"
done
