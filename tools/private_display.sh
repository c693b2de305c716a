# Sourced by the scripts that play the program in a real window (the window
# and memory probes, the window session test, the packaging check).
#   start_private_display WxH BASE
# starts Xvfb on the first free display from BASE (plus this shell's pid, so
# that scripts running side by side pick apart), waits for its socket, and
# leaves its number in n and its process in xpid for the caller's cleanup.
start_private_display() {
  n=$(( $2 + $$ % 100 ))
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
}
