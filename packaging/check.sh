#!/bin/sh
# The packaging check: builds the two Debian packages (make package), and
# again in another folder (the two must be the same bit for bit); unpacks
# them into a temporary folder and plays the unpacked program headless on the
# menu and a game, then in a window on a private Xvfb screen (its icon read
# back from the window, a painting saved into the desktop's pictures folder);
# validates the menu entry (no hint allowed), the AppStream metadata and the
# local catalog (pedantic); checks the icons from 16 to 512 pixels; runs
# lintian (it must show no tag at all); asks apt whether it would install
# them; and in a scratch dpkg root installs them, reads the software centre's
# entry back from AppStream's pool (categories, one language, screenshots),
# changes the grown-ups' settings file, upgrades them (the change must stay)
# and purges both, leaving no file.
set -eu
cd "$(dirname "$0")/.."
. tools/private_display.sh

fail() {
  echo "packaging check: $*" >&2
  exit 1
}

./tools/setup.sh test
make package ${JOBS:+JOBS="$JOBS"}
deb=$(ls build-package/nubaro_*_amd64.deb)
data=$(ls build-package/nubaro-data_*_all.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "more than one program package in build-package/: $deb"
[ "$(echo "$data" | wc -l)" -eq 1 ] || fail "more than one data package in build-package/: $data"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$data" Version)" = "$version" ] || fail "$data is not version $version"
app=com.tolvimar.nubaro

start_work

# Reproducible: built again from scratch in another folder, at another time,
# the packages are the same files (their times are the changelog's date).
make package ${JOBS:+JOBS="$JOBS"} PACKAGE_DIR="$work/again" >"$work/again.log" 2>&1 ||
  { tail -20 "$work/again.log"; fail "the second build failed"; }
for pkg in "$deb" "$data"; do
  again="$work/again/$(basename "$pkg")"
  if ! cmp -s "$pkg" "$again"; then
    dpkg-deb -c "$pkg" >"$work/first.list"
    dpkg-deb -c "$again" >"$work/again.list" 2>&1 || true
    diff "$work/first.list" "$work/again.list" | head -20 || true
    rm -rf "$work/x1" "$work/x2"
    dpkg-deb -R "$pkg" "$work/x1" && dpkg-deb -R "$again" "$work/x2" && diff -rq "$work/x1" "$work/x2" | head -20 || true
    fail "$(basename "$pkg") differs when built again (above: how its file lists and files differ)"
  fi
done
rm -rf "$work/again"

# What goes where: the program is the only architecture-dependent file, and
# the fonts come from fonts-comic-neue.
dpkg-deb -f "$deb" Depends | grep -q "nubaro-data (= $version)" || fail "nubaro does not depend on nubaro-data $version"
dpkg-deb -f "$deb" Depends | grep -q "fonts-comic-neue" || fail "nubaro does not depend on fonts-comic-neue"
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "nubaro-data is not Architecture: all"
dpkg-deb -c "$deb" | grep -q "/usr/share/nubaro/" && fail "the program package holds resources"
dpkg-deb -c "$data" | grep -E '\.(otf|ttf)$' && fail "the data package bundles fonts"

# Unpacked anywhere, the program finds its resources beside itself, and its
# font in the system's.
dpkg-deb -x "$deb" "$work/unpacked"
dpkg-deb -x "$data" "$work/unpacked"
program="$work/unpacked/usr/bin/nubaro"
[ "$("$program" --version)" = "nubaro $version" ] || fail "nubaro --version does not say $version"
HOME="$work/home" "$program" --headless --script packaging/smoke.txt >"$work/smoke.log" 2>&1 ||
  { cat "$work/smoke.log"; fail "the unpacked program failed its script"; }
if grep '^\[error\]' "$work/smoke.log"; then fail "the unpacked program logged errors"; fi
[ ! -e "$work/home" ] || fail "a headless run wrote into HOME: $(find "$work/home")"

# In a window, on a screen of our own, with a Spanish desktop's pictures folder.
start_private_display 1024x768
home="$work/window-home"
mkdir -p "$home/.config"
echo 'XDG_PICTURES_DIR="$HOME/Imágenes"' >"$home/.config/user-dirs.dirs"
DISPLAY=":$n" HOME="$home" XDG_CONFIG_HOME="" SDL_AUDIODRIVER=dummy \
  "$program" --script packaging/window.txt >"$work/window.log" 2>&1 &
child=$!
icon=""
i=0
while [ -z "$icon" ] && [ $i -lt 50 ] && kill -0 "$child" 2>/dev/null; do
  sleep 0.1
  icon=$(DISPLAY=":$n" xprop -name Nubaro -f _NET_WM_ICON 32c ' = $0, $1\n' _NET_WM_ICON 2>/dev/null |
    grep -o '= [0-9]*, [0-9]*' || true)
  i=$((i + 1))
done
wait "$child" || { cat "$work/window.log"; fail "the unpacked program failed its script in a window"; }
[ "$icon" = "= 64, 64" ] || fail "the window has no 64×64 icon (_NET_WM_ICON: '${icon:-none}')"
picture=$(ls "$home/Imágenes/Nubaro/"picture_*.png 2>/dev/null || true)
[ -n "$picture" ] || fail "no picture saved into XDG_PICTURES_DIR: $(find "$home" -name '*.png')"
size=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$picture")
[ "$size" = 800x600 ] || fail "the saved picture $picture is not an 800×600 PNG: $size"

# The menu entry, the store entry and its local catalog with the screenshots.
desktop-file-validate "$work/unpacked/usr/share/applications/$app.desktop" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log"; fail "desktop-file-validate has something to say"; }
appstreamcli validate --pedantic --no-net "$work/unpacked/usr/share/metainfo/$app.metainfo.xml" >"$work/metainfo.log" 2>&1 ||
  { cat "$work/metainfo.log"; fail "the AppStream metadata is not valid"; }
grep '^[EWIP]: ' "$work/metainfo.log" && fail "appstreamcli has the above to say of the AppStream metadata"
catalog="$work/unpacked/usr/share/swcatalog/xml/nubaro.xml"
# The catalog, pedantic. AppStream 0.16's validator wants each screenshot's
# image as a web address, not under the catalog's media_baseurl as the pool
# reads it (file:///usr/share/swcatalog/media/...): that one tag, on exactly
# the images the next step finds installed, is all it may say.
appstreamcli validate --pedantic --no-net "$catalog" >"$work/catalog.log" 2>&1 || true
shots_said=$(grep -c "^E: $app:[0-9]*: web-url-expected $app/[a-z]*\.png$" "$work/catalog.log" || true)
if grep '^[EWIP]: ' "$work/catalog.log" | grep -v "^E: $app:[0-9]*: web-url-expected $app/[a-z]*\.png$"; then
  fail "appstreamcli has the above to say of the local catalog"
fi
# One store screenshot for each shot the screenshot script takes.
shots=$(grep -c '^shot ' packaging/screenshots.txt)
[ "$shots_said" -eq "$shots" ] || { cat "$work/catalog.log"; fail "the catalog's validation is not the one expected"; }
python3 - "$catalog" "$work/unpacked" "$shots" <<'EOF' || fail "the local catalog does not hold its screenshots"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
base = root.get("media_baseurl")
assert base.startswith("file:///usr/"), base
images = [i.text for i in root.iter("image")]
assert len(images) == int(sys.argv[3]), images
for image in images:
    path = sys.argv[2] + base[len("file://"):] + "/" + image
    with open(path, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n", path
EOF
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$work/unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
[ -f "$work/unpacked/usr/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"

# lintian shows no tag: no error, warning or information. (A tag the packages
# had to keep would be explained where lintian reads it, in an override shipped
# in /usr/share/lintian/overrides/PACKAGE with its reason, and shows as O:.)
lintian --display-info --show-overrides "$deb" "$data" >"$work/lintian.log" 2>&1 || true
grep '^O:' "$work/lintian.log" || true
if grep -v '^O:\|^N:\|root privileges' "$work/lintian.log"; then fail "lintian has the tags above to explain"; fi

# apt would install them here as they are (their dependencies are all Debian's).
apt-get install --simulate "./$deb" "./$data" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install them"; }

# Installed, changed, upgraded and purged in a scratch root: on the path, in
# the menu, the grown-ups' settings kept across the upgrade, and gone with the
# data afterwards without a file left (the family's preferences and pictures
# are in their home, which a package never touches).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg() { command dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless "$@" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg $* failed"; }; }
installed() { command dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}${Version}' "$1" 2>/dev/null || true; }
dpkg --install "$deb" "$data"
[ -x "$root/usr/bin/nubaro" ] || fail "installing puts no /usr/bin/nubaro"
[ -f "$root/usr/share/applications/$app.desktop" ] || fail "installing puts no menu entry"
[ -f "$root/usr/share/nubaro/settings.json" ] || fail "installing puts no /usr/share/nubaro"
[ "$(installed nubaro-data)" = "ii $version" ] || fail "nubaro-data is not installed: $(installed nubaro-data)"
# The software centre's entry as AppStream's pool reads it from the installed
# files (the scratch root's /usr/share seen at /usr/share, in a mount
# namespace of this check's own): Education among its categories, the
# description of the reader's language only, and the screenshots installed.
pool_entry() {
  env -i PATH="$PATH" HOME="$work/pool-home" LANG="$1" LANGUAGE="${2:-}" unshare --mount --map-root-user sh -c \
    'mount --bind "$0/usr/share" /usr/share && appstreamcli get "$1" --details --no-cache --cachepath "$2"' \
    "$root" "$app" "$work/pool-cache-$1${2:-}"
}
pool_entry C.UTF-8 >"$work/pool.txt" 2>&1 || { cat "$work/pool.txt"; fail "AppStream's pool does not find $app once installed"; }
pool_entry C.UTF-8 es >"$work/pool-es.txt" 2>&1 || { cat "$work/pool-es.txt"; fail "AppStream's pool does not find $app in Spanish"; }
grep -q '^  - Education$' "$work/pool.txt" || { cat "$work/pool.txt"; fail "the installed entry has no Education category"; }
grep -q '^Description: *$' "$work/pool.txt" && grep -q 'Nubaro is a collection' "$work/pool.txt" ||
  { cat "$work/pool.txt"; fail "the installed entry has no English description"; }
if grep -q 'Nubaro es una\|Nubaro é uma' "$work/pool.txt"; then cat "$work/pool.txt"; fail "the English entry speaks other languages too"; fi
grep -q 'Nubaro es una' "$work/pool-es.txt" || { cat "$work/pool-es.txt"; fail "the Spanish entry has no Spanish description"; }
if grep -q 'Nubaro is a collection\|Nubaro é uma' "$work/pool-es.txt"; then cat "$work/pool-es.txt"; fail "the Spanish entry speaks other languages too"; fi
shot=$(sed -n 's|^Default Screenshot URL: file://||p' "$work/pool.txt")
[ -n "$shot" ] && [ -f "$root$shot" ] || { cat "$work/pool.txt"; fail "the installed entry's screenshot is not installed: ${shot:-none}"; }
[ -z "${NUBARO_POOL_ENTRY:-}" ] || cp "$work/pool.txt" "$NUBARO_POOL_ENTRY"
settings="$root/etc/nubaro/settings.json"
grep -q 'gallery_folder' "$settings" || fail "no grown-ups' settings file at /etc/nubaro/settings.json"
echo '{ "gallery_folder": "/srv/pictures/nubaro" }' >"$settings"
# The next version: the same packages under a higher version number.
next="$version+check"
for pkg in "$deb" "$data"; do
  rm -rf "$work/repack"
  command dpkg-deb -R "$pkg" "$work/repack"
  sed -i "s/^Version: .*/Version: $next/; s/(= $version)/(= $next)/" "$work/repack/DEBIAN/control"
  command dpkg-deb -b --root-owner-group "$work/repack" "$work/$(basename "$pkg")" >/dev/null
done
dpkg --install "$work/$(basename "$deb")" "$work/$(basename "$data")"
[ "$(installed nubaro)" = "ii $next" ] || fail "the upgrade did not happen: $(installed nubaro)"
[ "$(cat "$settings")" = '{ "gallery_folder": "/srv/pictures/nubaro" }' ] ||
  fail "the upgrade did not keep the changed /etc/nubaro/settings.json: $(cat "$settings")"
dpkg --purge nubaro nubaro-data
for pkg in nubaro nubaro-data; do
  case "$(installed $pkg)" in "" | ?n*) ;; *) fail "$pkg is still there after the purge: $(installed $pkg)" ;; esac
done
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
[ -z "$left" ] || fail "purging left behind: $left"

for pkg in "$deb" "$data"; do
  echo "packaging check: $pkg ($(du -k "$pkg" | cut -f1) kB, $(dpkg-deb -c "$pkg" | grep -vc '/$') files) passed"
done
