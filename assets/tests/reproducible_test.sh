#!/bin/sh
# Two builds of the same recipes give the same bytes for every file: the
# whole resource tree is made twice from nothing, with different numbers of
# worker threads (so entries finish in another order), and compared.
#   reproducible_test.sh <path to assetgen> <assets folder>
set -u
gen=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$gen" --recipes "$assets" --out "$tmp/one" --jobs 8 >"$tmp/one.log" 2>&1 || { cat "$tmp/one.log"; exit 1; }
"$gen" --recipes "$assets" --out "$tmp/two" --jobs 3 >"$tmp/two.log" 2>&1 || { cat "$tmp/two.log"; exit 1; }
files=$(find "$tmp/one" -type f | wc -l)
if ! diff -r "$tmp/one" "$tmp/two" >"$tmp/diff"; then
  echo "FAIL: two builds of the same recipes differ:"
  cat "$tmp/diff"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "$files files alike in both builds"
echo "1 passed, 0 failed"
