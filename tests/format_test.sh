#!/bin/sh
# format_test.sh SOURCE_DIR: every C++ file of the program, its engine, games,
# tools, benchmarks, fuzzers and tests is laid out as .clang-format says
# (tools/format-check.sh names each file it would change, and how).
set -eu
cd "$1"
find app assets bench engine fuzz game tests -type f \( -name '*.cpp' -o -name '*.h' \) | sort |
  xargs tools/format-check.sh
