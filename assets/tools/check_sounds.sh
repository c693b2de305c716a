#!/bin/sh
# Checks every WAV below a resource folder: readable, 44100 Hz mono 16-bit,
# of plausible length and not silent. Prints one line per bad file and exits 1
# if there is any (or if there are no WAVs at all); 2 for bad usage.
#
#   assets/tools/check_sounds.sh <resources dir>
#
# Limits can be changed through the environment: MIN_SECONDS (default 0.01),
# MAX_SECONDS (30), MIN_PEAK (0.01, i.e. -40 dBFS).
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 <resources dir>" >&2
  exit 2
fi
dir=$1
if [ ! -d "$dir" ]; then
  echo "check_sounds: no such folder: $dir" >&2
  exit 2
fi
min_seconds=${MIN_SECONDS:-0.01}
max_seconds=${MAX_SECONDS:-30}
min_peak=${MIN_PEAK:-0.01}

list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$dir" -type f -name '*.wav' | sort >"$list"

bad=0
count=0
while IFS= read -r f; do
  count=$((count + 1))
  problem=""
  if ! rate=$(sox --i -r "$f" 2>/dev/null); then
    problem="not a sound file sox can read"
  else
    channels=$(sox --i -c "$f")
    bits=$(sox --i -b "$f")
    seconds=$(sox --i -D "$f")
    peak=$(sox "$f" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
    if [ "$rate" != 44100 ] || [ "$channels" != 1 ] || [ "$bits" != 16 ]; then
      problem="format is ${rate} Hz, ${channels} channel(s), ${bits}-bit; expected 44100 Hz, 1 channel, 16-bit"
    elif awk -v s="$seconds" -v lo="$min_seconds" 'BEGIN { exit !(s < lo) }'; then
      problem="too short: ${seconds} s (at least ${min_seconds} s expected)"
    elif awk -v s="$seconds" -v hi="$max_seconds" 'BEGIN { exit !(s > hi) }'; then
      problem="too long: ${seconds} s (at most ${max_seconds} s expected)"
    elif [ -z "$peak" ] || awk -v p="$peak" -v lo="$min_peak" 'BEGIN { exit !(p < lo) }'; then
      problem="silent: peak amplitude ${peak:-unknown} (at least ${min_peak} expected)"
    fi
  fi
  if [ -n "$problem" ]; then
    echo "$f: $problem"
    bad=$((bad + 1))
  fi
done <"$list"

if [ "$count" -eq 0 ]; then
  echo "check_sounds: no WAV files below $dir"
  exit 1
fi
if [ "$bad" -gt 0 ]; then
  echo "check_sounds: $bad of $count sounds are bad"
  exit 1
fi
echo "check_sounds: $count sounds OK"
