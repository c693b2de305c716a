#!/bin/sh
# The web test (make web-test, and .ci/run after make test): builds the page
# with make web, then drives it in headless Chromium (web/test/web_test.py,
# then web/test/sharp_test.py on an emulated phone).
# It skips, with one line, only when emscripten cannot be installed here.
# Usage: web/test/run.sh [JOBS]
set -eu
cd "$(dirname "$0")/../.."
JOBS=${1:-4}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! ./tools/setup.sh >"$log" 2>&1 || ! ./tools/setup.sh web >>"$log" 2>&1; then
  if ! command -v emcc >/dev/null 2>&1; then
    echo "web test skipped: emscripten cannot be installed on this machine ($(tail -1 "$log"))"
    exit 0
  fi
  cat "$log" >&2
  exit 1
fi
make --no-print-directory web JOBS="$JOBS" >"$log" 2>&1 || { tail -40 "$log" >&2; echo "web test: make web failed" >&2; exit 1; }
status=0
timeout 600 python3 web/test/web_test.py build-web || status=1
# On a phone's screen: density, full screen, its keyboard, a hidden page, frames a second.
timeout 600 python3 web/test/sharp_test.py build-web || status=1
exit $status
