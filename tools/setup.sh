#!/bin/sh
# Installs the Debian packages the build, the asset generator, the tests and the
# packaging check (the last line) need.
# Only missing packages are installed; running it again does nothing.
set -eu

PACKAGES="cmake g++ clang make pkg-config git
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libbox2d-dev libbullet-dev libglm-dev nlohmann-json3-dev librsvg2-dev
espeak-ng sox libsox-fmt-base
fonts-comic-neue fonts-noto-color-emoji
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth libx11-dev libxext-dev
dpkg-dev lintian desktop-file-utils appstream"

# make web: emscripten (with Debian's node helpers), the browser of the web
# test, and what the dependency build and the page's tools use.
if [ "${1:-}" = web ]; then
  PACKAGES="$PACKAGES emscripten chromium python3 ninja-build"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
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

echo "setup: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
