#!/bin/sh
# compare.sh [-r RUNS] PROGRAM
#
# Nubaro (PROGRAM) side by side with Tux Paint, the painting program children
# know, each in a window on a private Xvfb screen, medians of RUNS (default 3):
#   start-up     ms from the start to the first frame showing what the window
#                settled on (Nubaro's menu, Tux Paint's blank page), at 1280×720
#   memory       resident MB once settled, at 1280×720
#   idle         % of one core, every thread, over 5 s left alone at 1280×720
#   painting     % of one core while the same strokes paint (the left button
#                held, back and forth across the page, one second a stroke),
#                at 1280×720, 1920×1080 and 3840×2160: Nubaro's painting game
#                by its script (tools/window-probe/play), Tux Paint by the X
#                server's test extension (tools/window-probe/strokes.c)
# Tux Paint's column says "absent" when it is not installed (Debian: apt-get
# install tuxpaint). Needs Xvfb, gcc, libx11-dev, libxext-dev, libxtst-dev
# (tools/setup.sh).
set -eu
. "$(dirname "$0")/private_display.sh"
runs=3
while getopts r: opt; do
  case $opt in r) runs=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: compare.sh [-r RUNS] PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
start_work

sizes="1280x720 1920x1080 3840x2160"

# Nubaro: the window probe's medians (the menu left alone, the painting game played).
for size in $sizes; do
  "$here/window-probe.sh" -r "$runs" -g "$size" "$program" Game3_PaintNumbers >"$work/nubaro-paint-$size"
done
"$here/window-probe.sh" -r "$runs" -n "$program" MainMenu >"$work/nubaro-menu"
column() { awk -v k="$1" -v scene="$2" '$1 == scene { print $k }' "$3"; }
nubaro_start=$(column 2 MainMenu "$work/nubaro-menu")
nubaro_rss=$(column 3 MainMenu "$work/nubaro-menu")
nubaro_idle=$(column 7 MainMenu "$work/nubaro-menu")

tux_start=absent tux_rss=absent tux_idle=absent
for size in $sizes; do eval "tux_paint_${size%x*}=absent"; done

if command -v tuxpaint >/dev/null 2>&1; then
  gcc -O2 -o "$work/first_drawn" "$here/window-probe/first_drawn.c" -lX11 -lXext
  gcc -O2 -o "$work/strokes" "$here/window-probe/strokes.c" -lX11 -lXtst
  # One run at a size: start, settle, then 5 s left alone or painted; one line
  # "first_drawn_ms rss_mb cpu_pct" appended to the file named last.
  tux_run() {
    w=${1%x*} h=${1#*x} paint=$2 rows=$3
    home=$(mktemp -d -p "$work")
    HOME=$home "$work/first_drawn" 3000 0 tuxpaint --windowed "--${w}x${h}" --nosound --startblank --noquit \
      --nofancycursors >"$work/line" 2>/dev/null || { echo "compare: Tux Paint showed no window" >&2; exit 4; }
    child=$(sed -n 's/^pid=//p' "$work/line")
    drawn=$(sed -n 's/^first_drawn_ms=//p' "$work/line")
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$child/status")
    c0=$(cpu_ns "$child") t0=$(date +%s%N)
    if [ "$paint" -eq 1 ]; then
      "$work/strokes" 5 $((w * 200 / 1280)) $((h * 200 / 720)) $((w * 1000 / 1280)) $((h * 600 / 720))
    else
      sleep 5
    fi
    c1=$(cpu_ns "$child") t1=$(date +%s%N)
    stop_child
    awk -v d="$drawn" -v r="$rss" -v c=$((c1 - c0)) -v t=$((t1 - t0)) \
      'BEGIN { printf "%s %.0f %.1f\n", d, r / 1024, 100 * c / t }' >>"$rows"
  }
  for size in $sizes; do
    start_private_display "$size"
    export DISPLAY=":$n"
    : >"$work/idle" 
    : >"$work/paint"
    run=0
    while [ $run -lt "$runs" ]; do
      run=$((run + 1))
      [ "$size" != 1280x720 ] || tux_run "$size" 0 "$work/idle"
      tux_run "$size" 1 "$work/paint"
    done
    if [ "$size" = 1280x720 ]; then
      tux_start=$(awk '{ print $1 }' "$work/idle" | median)
      tux_rss=$(awk '{ print $2 }' "$work/idle" | median)
      tux_idle=$(awk '{ print $3 }' "$work/idle" | median)
    fi
    eval "tux_paint_${size%x*}=$(awk '{ print $3 }' "$work/paint" | median)"
    kill "$xpid" 2>/dev/null || true
    xpid=""
  done
fi

printf "%-28s %12s %12s\n" "" Nubaro "Tux Paint"
printf "%-28s %12s %12s\n" "start-up, ms" "$nubaro_start" "$tux_start"
printf "%-28s %12s %12s\n" "memory, MB" "$nubaro_rss" "$tux_rss"
printf "%-28s %12s %12s\n" "idle, % of a core" "$nubaro_idle" "$tux_idle"
for size in $sizes; do
  eval "tux=\$tux_paint_${size%x*}"
  printf "%-28s %12s %12s\n" "painting at $size, %" "$(column 8 Game3_PaintNumbers "$work/nubaro-paint-$size")" "$tux"
done
