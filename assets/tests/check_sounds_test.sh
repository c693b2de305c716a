#!/bin/sh
# check_sounds.sh must name exactly the bad files and exit 1 when there are any.
#   check_sounds_test.sh <path to check_sounds.sh>
set -u
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
make() { out=$1; shift; sox -R -D -n -r 44100 -c 1 -b 16 "$out" "$@" || exit 2; }

mkdir -p "$tmp/res/a" "$tmp/good"
make "$tmp/good/tone.wav" synth 0.3 sine 440
make "$tmp/res/a/tone.wav" synth 0.3 sine 440 gain -6
make "$tmp/res/a/silent.wav" trim 0 0.5
make "$tmp/res/a/quiet.wav" synth 0.5 sine 440 gain -50
make "$tmp/res/a/blip.wav" synth 0.002 sine 440
make "$tmp/res/a/long.wav" synth 31 sine 440
sox -R -D -n -r 22050 -c 2 -b 16 "$tmp/res/a/stereo.wav" synth 0.3 sine 440
echo "not audio" >"$tmp/res/a/text.wav"

out=$("$check" "$tmp/res")
rc=$?
[ "$rc" -eq 1 ] || fail "exit status $rc for a folder with bad sounds, expected 1"
for case in "silent.wav: silent" "quiet.wav: silent" "blip.wav: too short" "long.wav: too long" \
            "stereo.wav: format" "text.wav: not a sound file"; do
  echo "$out" | grep -q "$case" || fail "no line with '$case' in:
$out"
done
echo "$out" | grep -q "tone.wav" && fail "the good tone was reported: $out"
echo "$out" | grep -q "6 of 7 sounds are bad" || fail "wrong count in: $out"

"$check" "$tmp/good" >/dev/null || fail "a folder of good sounds was rejected"
mkdir "$tmp/empty"
"$check" "$tmp/empty" >/dev/null && fail "a folder without sounds was accepted"
"$check" "$tmp/missing" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing folder did not give exit status 2"

[ "$failures" -eq 0 ] || exit 1
echo "check_sounds_test: all cases pass"
