#!/bin/sh
# Installs the Debian packages the build, the asset generator, the tests and the
# packaging check (the last line) need.
# Only missing packages are installed; running it again does nothing. When
# another apt or dpkg holds the package lock (a desktop updating itself at
# boot), it waits for it, up to NUBARO_APT_LOCK_WAIT seconds (default 600).
set -eu

PACKAGES="cmake g++ clang make pkg-config git
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libbox2d-dev libbullet-dev libglm-dev nlohmann-json3-dev librsvg2-dev
espeak-ng sox libsox-fmt-base
fonts-comic-neue fonts-noto-color-emoji
libgtest-dev libgmock-dev libbenchmark-dev
libclang-rt-14-dev
xvfb xauth libx11-dev libxext-dev libxtst-dev
dpkg-dev lintian desktop-file-utils appstream x11-utils python3"

# make web: emscripten (with Debian's node helpers), the browser of the web
# test, and what the dependency build and the page's tools use.
if [ "${1:-}" = web ]; then
  PACKAGES="$PACKAGES emscripten chromium python3 ninja-build brotli optipng"
fi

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
