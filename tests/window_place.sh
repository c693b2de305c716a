#!/bin/sh
# window_place.sh PROGRAM: the first window on a netbook's 1024x600 screen (a
# private Xvfb screen) opens whole on it, 16:9, at nine tenths of the screen;
# a window resized to 960x600 comes back at that size on the next start; a
# saved size bigger than the screen is not restored; and --size neither takes
# the saved place nor replaces it.
set -eu
. "$(dirname "$0")/../tools/private_display.sh"
program=$1
start_work
fail() {
  echo "window place: $*" >&2
  exit 1
}
start_private_display 1024x600
mkdir "$work/home" "$work/prefs"

# Runs the program on a script and prints the window's geometry as X sees it
# (WxH+X+Y), read while the script plays.
geometry_of_run() {
  script=$1
  shift
  DISPLAY=":$n" HOME="$work/home" SDL_AUDIODRIVER=dummy "$program" --prefs "$work/prefs" "$@" --script "$script" \
    >"$work/out" 2>&1 &
  child=$!
  seen=""
  i=0
  while [ $i -lt 600 ] && kill -0 "$child" 2>/dev/null; do
    info=$(DISPLAY=":$n" xwininfo -name Nubaro 2>/dev/null || true)
    if [ -n "$info" ]; then
      seen=$(echo "$info" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print w "x" h "+" x "+" y}')
      break
    fi
    sleep 0.05
    i=$((i + 1))
  done
  wait "$child" || { grep -v '^\[info\]' "$work/out" >&2; fail "the program failed on $script"; }
  [ -n "$seen" ] || { cat "$work/out" >&2; fail "X never showed the window of the run on $script"; }
  echo "$seen"
}

# Each window stays up a few seconds, for X to be asked about it on a busy machine.
printf 'wait 5\n' >"$work/still.txt"
printf 'wait 5\nresize 960 600\nwait 0.5\n' >"$work/resized.txt"

[ "$(geometry_of_run "$work/resized.txt")" = "921x518+51+41" ] || fail "the first window is not 921x518 in the middle: $(cat "$work/prefs/window.json" 2>/dev/null)"
grep -q '"width":960,"x":51,"y":41' "$work/prefs/window.json" || fail "the resized window was not kept: $(cat "$work/prefs/window.json")"
# 960x600 fits the screen; it was partly off it, so it comes back centred.
got=$(geometry_of_run "$work/still.txt")
[ "$got" = "960x600+32+0" ] || fail "the kept 960x600 window came back as $got"

echo '{"x": 0, "y": 0, "width": 1280, "height": 720}' >"$work/prefs/window.json"
got=$(geometry_of_run "$work/still.txt")
[ "$got" = "921x518+51+41" ] || fail "a kept size bigger than the screen was restored: $got"

echo '{"x": 10, "y": 20, "width": 700, "height": 400}' >"$work/prefs/window.json"
got=$(geometry_of_run "$work/still.txt" --size 800 450)
[ "$got" = "800x450+112+75" ] || fail "--size 800 450 opened $got"
[ "$(cat "$work/prefs/window.json")" = '{"x": 10, "y": 20, "width": 700, "height": 400}' ] ||
  fail "--size replaced the kept place: $(cat "$work/prefs/window.json")"
got=$(geometry_of_run "$work/still.txt")
[ "$got" = "700x400+10+20" ] || fail "the kept 700x400 window at 10,20 came back as $got"
