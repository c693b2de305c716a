# Sourced by the scripts that play the program in a real window (the window
# and memory probes, the comparison with Tux Paint, the window tests, the
# packaging check): what each of them sets up and measures the same way.
#   start_work                      makes a fresh folder, $work, and has it
#                                   removed on exit, with the program being
#                                   watched ($child) and the display ($xpid) ended
#   start_private_display WxH       starts Xvfb on a free display of its own
#                                   choosing (the X server takes the number, so
#                                   scripts started side by side, in one tree or
#                                   several, never share one), waits until it
#                                   takes connections, and leaves its number in
#                                   n and its process in xpid
#   cpu_ns PID                      the CPU time of every thread of a process, ns
#   median                          the median of the numbers read, one a line
#   stop_child                      ends $child, window and all, before the next
#                                   run looks at the screen
start_work() {
  work=$(mktemp -d)
  xpid=""
  child=""
  trap end_work EXIT INT TERM
}

end_work() {
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}

start_private_display() {
  : >"$work/display"
  Xvfb -screen 0 "$1x24" -nolisten tcp -displayfd 3 3>"$work/display" >/dev/null 2>&1 &
  xpid=$!
  i=0
  while [ ! -s "$work/display" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  n=$(cat "$work/display")
  [ -n "$n" ] || { echo "$0: Xvfb did not start" >&2; exit 3; }
}

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Two seconds to go of itself, then killed.
stop_child() {
  kill "$child" 2>/dev/null || true
  i=0
  while [ -e "/proc/$child" ] && [ $i -lt 40 ]; do sleep 0.05; i=$((i + 1)); done
  kill -9 "$child" 2>/dev/null || true
  child=""
}
