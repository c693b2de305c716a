#!/bin/sh
# Checks that the given C++ files are laid out as .clang-format says, changing
# nothing: prints each file clang-format would change, with its first changes,
# and exits 1 if there is one (0 when all are formatted, 2 on a usage error).
#
#   tools/format-check.sh engine/core/world.cpp game/maze/*.cpp
#
# CLANG_FORMAT names another clang-format (default: the one on the PATH).
set -u
format=${CLANG_FORMAT:-clang-format}
if [ "$#" -eq 0 ]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi
if ! command -v "$format" >/dev/null 2>&1; then
  echo "$0: $format not found (apt-get install clang-format)" >&2
  exit 2
fi
style="file:$(dirname "$0")/../.clang-format"
status=0
for file in "$@"; do
  if [ ! -f "$file" ]; then
    echo "$0: $file: no such file" >&2
    status=2
    continue
  fi
  if ! "$format" --style="$style" --dry-run --Werror -- "$file" >/dev/null 2>&1; then
    echo "$file: not formatted; the first changes:"
    "$format" --style="$style" -- "$file" | diff -- "$file" - | head -n 12
    [ "$status" -eq 0 ] && status=1
  fi
done
exit "$status"
