#!/bin/sh
# window_session.sh PROGRAM: the program in a real window (a private Xvfb
# screen) plays the menu and a game and must exit 0. In the sanitised build
# this is the window session under AddressSanitizer and LeakSanitizer: the
# system libraries' own leaks are suppressed (app/lsan_suppressions.cpp), a
# leak of ours fails it.
set -eu
. "$(dirname "$0")/../tools/private_display.sh"
program=$1
start_work
start_private_display 1280x720
printf 'wait 1\nscene Game3_PaintNumbers\nwait 1\nkey Escape\nwait 0.5\nexpect scene MainMenu\n' >"$work/script.txt"
mkdir "$work/home"
DISPLAY=":$n" HOME="$work/home" "$program" --size 800 600 --script "$work/script.txt" >"$work/out" 2>&1 || {
  code=$?
  grep -v '^\[info\]' "$work/out" >&2
  echo "window session: exit code $code" >&2
  exit 1
}
