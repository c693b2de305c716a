#!/bin/sh
# The packaging check: builds the Debian package (make package), unpacks it
# into a temporary folder and plays the unpacked program headless on the menu
# and a game, validates the menu entry and the AppStream metadata, runs
# lintian (no errors allowed), asks apt whether it would install the package
# here, and installs and purges it in a scratch dpkg root to see that it puts
# nubaro in bin/ and its entry in the menu, and takes every file away again.
set -eu
cd "$(dirname "$0")/.."

fail() {
  echo "packaging check: $*" >&2
  exit 1
}

make package ${JOBS:+JOBS="$JOBS"}
deb=$(ls build-package/nubaro_*_amd64.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "more than one package in build-package/: $deb"
version=$(dpkg-deb -f "$deb" Version)
app=com.tolvimar.nubaro

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Unpacked anywhere, the program finds its resources beside itself.
dpkg-deb -x "$deb" "$tmp/unpacked"
program="$tmp/unpacked/usr/bin/nubaro"
[ "$("$program" --version)" = "nubaro $version" ] || fail "nubaro --version does not say $version"
HOME="$tmp/home" "$program" --headless --script packaging/smoke.txt >"$tmp/smoke.log" 2>&1 ||
  { cat "$tmp/smoke.log"; fail "the unpacked program failed its script"; }
if grep '^\[error\]' "$tmp/smoke.log"; then fail "the unpacked program logged errors"; fi
[ ! -e "$tmp/home" ] || fail "a headless run wrote into HOME: $(find "$tmp/home")"

desktop-file-validate "$tmp/unpacked/usr/share/applications/$app.desktop"
appstreamcli validate --no-net "$tmp/unpacked/usr/share/metainfo/$app.metainfo.xml"
for size in 64x64 128x128 256x256 512x512 scalable; do
  ls "$tmp/unpacked/usr/share/icons/hicolor/$size/apps/$app."* >/dev/null || fail "no $size icon"
done
for shot in menu tablet sorting shapes; do
  [ -s "build-package/screenshots/$shot.png" ] || fail "no screenshot $shot.png"
done
lintian --fail-on error "$deb"

# apt would install it here as it is (its dependencies are all Debian's).
apt-get install --simulate "./$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt cannot install $deb"; }

# Installed and purged in a scratch root: on the path, in the menu, and gone
# afterwards without a file left (the family's preferences and pictures are in
# their home, which a package never touches).
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg() { command dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless "$@" >"$tmp/dpkg.log" 2>&1 ||
  { cat "$tmp/dpkg.log"; fail "dpkg $* failed"; }; }
dpkg --install "$deb"
[ -x "$root/usr/bin/nubaro" ] || fail "installing puts no /usr/bin/nubaro"
[ -f "$root/usr/share/applications/$app.desktop" ] || fail "installing puts no menu entry"
[ -d "$root/usr/share/nubaro" ] || fail "installing puts no /usr/share/nubaro"
dpkg --purge nubaro
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
[ -z "$left" ] || fail "purging left behind: $left"

echo "packaging check: $deb ($(du -k "$deb" | cut -f1) kB, $(dpkg-deb -c "$deb" | grep -vc '/$') files) passed"
