#!/bin/sh
# Installs the Debian packages that are missing, in sets:
#   tools/setup.sh         what building and playing need: make play, make package
#                          (the compilers, the libraries, the asset generator's tools)
#   tools/setup.sh test    that and what the tests and CI add: make test, make fuzz,
#                          make bench, packaging/check.sh, .ci/run
#   tools/setup.sh web     that and what the web page needs: make web (its test needs
#                          the test set too)
# Only missing packages are installed; running it again does nothing. When
# another apt or dpkg holds the package lock (a desktop updating itself at
# boot), it waits for it, up to NUBARO_APT_LOCK_WAIT seconds (default 600).
set -eu

# Building and playing, and making the packages (dpkg-dev: the hardening flags
# and dpkg-shlibdeps; file: what CPack asks which files are programs).
PACKAGES="cmake g++ make pkg-config git python3
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libbox2d-dev libbullet-dev libglm-dev nlohmann-json3-dev librsvg2-dev libfontconfig-dev libdeflate-dev
espeak-ng sox libsox-fmt-base
fonts-comic-neue fonts-noto-color-emoji
dpkg-dev file"

case "${1:-}" in
  "") ;;
  # The tests, the second compiler and its sanitizer and fuzzer runtime, the
  # benchmarks, the window tests' private X screen and tools, and the
  # packaging check's validators, and clang-format for the layout check.
  test)
    PACKAGES="$PACKAGES clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
xvfb xauth x11-utils libx11-dev libxext-dev libxtst-dev
lintian desktop-file-utils appstream clang-format"
    ;;
  # emscripten (with Debian's node helpers), the browser of the web test, and
  # what the dependency build and the page's tools use.
  web) PACKAGES="$PACKAGES emscripten chromium ninja-build brotli optipng pngquant" ;;
  *)
    echo "setup: unknown set $1 (none, test or web)" >&2
    exit 2
    ;;
esac

# A package whose files are all in place counts as there: "installed", and
# also "triggers-pending" or "triggers-awaited" (configured, with a trigger of
# another package still to run). One only unpacked or half-configured is
# handed to apt with the missing ones: apt configures it.
missing=""
for p in $PACKAGES; do
  case "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" in
    ?i* | ?t* | ?W*) ;;
    *) missing="$missing $p" ;;
  esac
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: these packages are missing and neither root nor sudo is available:$missing" >&2
  echo "setup: install them as root (su -), then run this again: apt-get install$missing" >&2
  exit 1
fi

wait_s=${NUBARO_APT_LOCK_WAIT:-600}
wait_lock="-o DPkg::Lock::Timeout=$wait_s"
echo "setup: installing$missing"
# apt-get update does not wait for the lock of the package lists itself: it is
# tried again every 5 seconds while another apt holds it.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
waited=0
until $SUDO apt-get $wait_lock update -qq >"$log" 2>&1; do
  if ! grep -q "Could not get lock" "$log" || [ "$waited" -ge "$wait_s" ]; then
    cat "$log" >&2
    exit 1
  fi
  [ "$waited" -gt 0 ] || echo "setup: waiting for another apt to finish"
  sleep 5
  waited=$((waited + 5))
done
cat "$log"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $wait_lock install -y -qq --no-install-recommends $missing
