#!/bin/sh
# The assetgen command line: bad input gives a clear message and the right
# exit status (2: usage, 1: recipe or entry failure), never a crash.
#   cli_test.sh <path to assetgen>
set -u
gen=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# expect STATUS MESSAGE-FRAGMENT ARGS...
expect() {
  want=$1 text=$2
  shift 2
  out=$("$gen" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: assetgen $* exited $rc, expected $want; output:"
    echo "$out"
    failures=$((failures + 1))
  elif ! printf '%s' "$out" | grep -qF -- "$text"; then
    echo "FAIL: assetgen $*: no '$text' in:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

# recipe NAME JSON: an assets folder holding one recipe file.
recipe() {
  mkdir -p "$tmp/$1/recipes"
  printf '%s\n' "$2" >"$tmp/$1/recipes/r.json"
}

expect 2 "--recipes is required"
expect 2 "unknown argument '--bogus'" --bogus
expect 2 "--out needs a folder" --recipes "$tmp" --out
expect 2 "--jobs needs a number" --recipes "$tmp" --out "$tmp/o" --jobs 0
expect 2 "--jobs needs a number" --recipes "$tmp" --out "$tmp/o" --jobs 3x
expect 1 "no recipes folder" --recipes "$tmp/nowhere" --out "$tmp/o"

recipe badjson '[ { "kind": "copy", '
expect 1 "recipes/r.json: invalid JSON" --recipes "$tmp/badjson" --out "$tmp/o1"

recipe badkind '[ { "kind": "picture", "path": "a/b" } ]'
expect 1 "recipes/r.json entry 0 (a/b): unknown kind 'picture'" --recipes "$tmp/badkind" --out "$tmp/o2"

# One entry fails in sox: the message names the entry and the command, the
# other entry is still made, and the status is 1.
recipe soxfail '[
  { "kind": "sound", "path": "ok", "synth": [0.1, "sine", 440] },
  { "kind": "sound", "path": "broken", "synth": [0.1, "nosuchwave", 440] } ]'
expect 1 "entry 1 (broken): command failed (exit status" --recipes "$tmp/soxfail" --out "$tmp/o3"
expect 1 "synth 0.1 nosuchwave 440" --recipes "$tmp/soxfail" --out "$tmp/o3"
[ -f "$tmp/o3/ok.wav" ] || { echo "FAIL: the good entry was not made next to the failing one"; failures=$((failures + 1)); }

recipe good '[ { "kind": "sound", "path": "beep", "synth": [0.1, "sine", 440] } ]'
expect 0 "1 made, 0 up to date" --recipes "$tmp/good" --out "$tmp/o4"
expect 0 "0 made, 1 up to date" --recipes "$tmp/good" --out "$tmp/o4"

[ "$failures" -eq 0 ] || exit 1
echo "cli_test: all cases pass"
