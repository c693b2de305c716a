#!/bin/sh
# Builds the libraries Nubaro links (SDL2, SDL2_image, SDL2_ttf with freetype, SDL2_mixer, Box2D,
# Bullet) for WebAssembly from Debian's own source packages, static and without threads, into a
# cache outside the checkout. The cache folder is named after the source versions, emscripten's
# version and this script, so it is built once per machine and reused by every later build.
# Prints the install prefix on its last line. Run as root (or with sudo) the first time: fetching
# the sources needs a temporary deb-src entry, which is removed again whatever happens.
#   web/deps.sh            build if missing, print the prefix
#   web/deps.sh --prefix   only print the prefix the current versions would use
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
SELF="$HERE/$(basename "$0")"
. "$HERE/env.sh"
JOBS=${DEPS_JOBS:-${JOBS:-4}}
# Every library built for size, as the program is (web/web.cmake).
SIZE_FLAGS="-Os -DNDEBUG"

# Debian binary package whose source package we build, per library.
DEV_PACKAGES="libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev
libbox2d-dev libbullet-dev"

versions() {
  for p in $DEV_PACKAGES; do dpkg-query -W -f='${source:Package}=${source:Version}\n' "$p"; done
  echo "emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
  echo "clang=$(clang --version 2>/dev/null | head -1)"
  echo "script=$(sha256sum <"$SELF" | cut -c1-16)"
}
KEY=$(versions | sha256sum | cut -c1-16)
CACHE="${NUBARO_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/nubaro-web}"
PREFIX="$CACHE/deps-$KEY"
if [ "${1:-}" = --prefix ]; then echo "$PREFIX"; exit 0; fi
if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; exit 0; fi

mkdir -p "$CACHE"
# One build at a time per machine (CI and a developer may start together); the loser waits and
# then finds the finished prefix.
exec 9>"$CACHE/.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; exit 0; fi

WORK="$CACHE/work-$KEY"
# Installed in place (pkg-config files name their prefix); only a finished build
# gets its .complete mark, so an interrupted one is started again.
rm -rf "$WORK" "$PREFIX"
SRC="$WORK/src"; BLD="$WORK/build"; OUT="$PREFIX"
mkdir -p "$SRC" "$BLD" "$OUT"
start=$(date +%s)
echo "web deps: building into $PREFIX (once per machine; several minutes)" >&2
versions >"$OUT/versions.txt"

# --- sources: exactly the versions of the installed -dev packages -------------------------------
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
SRCLIST=/etc/apt/sources.list.d/nubaro-web-src.sources
cleanup() { $SUDO rm -f "$SRCLIST"; $SUDO apt-get update -qq >/dev/null 2>&1 || true; }
trap cleanup EXIT
trap "exit 1" INT TERM HUP
$SUDO tee "$SRCLIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
$SUDO apt-get update -qq
# The archive keeps only the newest version of a package: when the installed
# one is older (an update not installed yet), the newest source is taken.
(cd "$SRC" && for pv in $(versions | grep -v -e '^emscripten=' -e '^clang=' -e '^script='); do
  log="$BLD/source-${pv%%=*}.log"
  apt-get source -qq "$pv" >"$log" 2>&1 || apt-get source -qq "${pv%%=*}" >>"$log" 2>&1 \
    || { echo "web deps: apt-get source $pv failed:" >&2; tail -5 "$log" >&2; exit 1; }
done)
cleanup; trap - EXIT

src() { ls -d "$SRC/$1"-[0-9]*/ | head -1; }
# lib NAME SOURCE-DIR [cmake options...]: configure, build and install one library into $OUT.
# With TARGETS set, only those targets are built and their archives copied by hand.
lib() {
  name=$1; s=$2; shift 2; b="$BLD/$name"; t0=$(date +%s)
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$SIZE_FLAGS" -DCMAKE_CXX_FLAGS_RELEASE="$SIZE_FLAGS" \
    -DCMAKE_INSTALL_PREFIX="$OUT" -DCMAKE_PREFIX_PATH="$OUT" -DCMAKE_FIND_ROOT_PATH="$OUT" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$b.configure.log" 2>&1 \
    || { echo "web deps: $name: configure failed ($b.configure.log):" >&2; tail -25 "$b.configure.log" >&2; exit 1; }
  cmake --build "$b" -j "$JOBS" ${TARGETS:+--target $TARGETS} >"$b.build.log" 2>&1 \
    || { echo "web deps: $name: build failed ($b.build.log):" >&2; grep -m5 -A8 error "$b.build.log" >&2; exit 1; }
  if [ -n "${TARGETS:-}" ]; then
    mkdir -p "$OUT/lib"; find "$b" -name '*.a' -exec cp {} "$OUT/lib/" \;
  else
    cmake --install "$b" >"$b.install.log" 2>&1
  fi
  echo "web deps: $name $(( $(date +%s) - t0 )) s" >&2
}
SDL="-DSDL2_DIR=$OUT/lib/cmake/SDL2"

# Only what the page uses (web/README.md, "Download size"): SDL2 without joysticks, haptics, power and
# its text-encoding conversions (iconv would bring the C library's tables of every encoding);
# pictures only as PNG (read through the bundled stb_image, written through miniz); sound only as
# Ogg Vorbis (the packs hold no other kind); FreeType with the modules our OpenType (CFF) fonts need.
lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DHAVE_ICONV=OFF -DHAVE_ICONV_H=OFF -DHAVE_LIBICONV=OFF
lib sdl2_image "$(src libsdl2-image)" $SDL -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
lib sdl2_mixer "$(src libsdl2-mixer)" $SDL -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=OFF
# Debian's SDL2_ttf source carries no freetype: freetype's own source package, its list of
# modules cut to the OpenType (CFF) driver and what it needs, and the anti-aliasing renderer.
cat >"$(src freetype)include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
# Our fonts map characters through their own cmap tables, so FreeType's Adobe Glyph List (the
# table from PostScript glyph names to Unicode, some 55 kB of the program's data) is left out.
ftoption="$(src freetype)include/freetype/config/ftoption.h"
sed -i 's|^#define FT_CONFIG_OPTION_ADOBE_GLYPH_LIST$|/* #undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST */|' "$ftoption"
grep -q '#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST' "$ftoption" \
  || { echo "web deps: freetype: FT_CONFIG_OPTION_ADOBE_GLYPH_LIST not found in $ftoption" >&2; exit 1; }
lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
lib sdl2_ttf "$(src libsdl2-ttf)" $SDL -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -Dfreetype_DIR="$OUT/lib/cmake/freetype" \
  -DFREETYPE_INCLUDE_DIRS="$OUT/include/freetype2" -DFREETYPE_LIBRARY="$OUT/lib/libfreetype.a"
lib box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
# Bullet: only the three libraries a game uses; its install step wants everything, so by hand.
TARGETS="LinearMath BulletCollision BulletDynamics" lib bullet "$(src bullet)" \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
mkdir -p "$OUT/include/bullet"
(cd "$(src bullet)/src" && find LinearMath BulletCollision BulletDynamics btBulletCollisionCommon.h \
   btBulletDynamicsCommon.h -name '*.h' -exec cp --parents {} "$OUT/include/bullet/" \;)
# The pkg-config file Debian's libbullet-dev has, for the three libraries built here.
mkdir -p "$OUT/lib/pkgconfig"
cat >"$OUT/lib/pkgconfig/bullet.pc" <<PC
prefix=$OUT
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: bullet
Description: Bullet Continuous Collision Detection and Physics Library
Version: $(dpkg-query -W -f='${Version}' libbullet-dev | sed 's/[+~-].*//')
Cflags: -I\${includedir}/bullet
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
PC

rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "web deps: done in $(( $(date +%s) - start )) s" >&2
echo "$PREFIX"
