#!/bin/sh
# tools/web_dist.py on a small web build: only what the page fetches is
# copied (with its precompressed copies), index.html is the page, and the
# build's own folders stay behind.
set -eu
dist="$(cd "$(dirname "$0")/.." && pwd)/tools/web_dist.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "web dist test: $*" >&2
  exit 1
}
site="$work/build-web"
mkdir -p "$site/packs" "$site/icons" "$site/cmake" "$site/test" "$site/icon-source"
for f in nubaro.html nubaro.js nubaro.wasm packs.json icons/icon-192.png icons/icon-512.png packs/menu.1a2b.pack \
  packs/sorting.3c4d.pack favicon.ico cmake/CMakeCache.txt test/web_test.py icon-source/nubaro.svg stray.txt; do
  echo "$f" >"$site/$f"
done
# The worker keeps the small icon only; the large one, which only an installing browser fetches, is the manifest's.
echo '{"icons": [{"src": "icons/icon-192.png"}, {"src": "icons/icon-512.png"}]}' >"$site/manifest.webmanifest"
for f in nubaro.html nubaro.wasm packs/menu.1a2b.pack; do
  echo "$f br" >"$site/$f.br"
  echo "$f gz" >"$site/$f.gz"
done
printf '%s\n%s\n' 'const BUILD = {"version":"v1","program":["nubaro.html","nubaro.js","nubaro.wasm","packs.json","manifest.webmanifest","icons/icon-192.png","packs/menu.1a2b.pack"],"packs":["packs/menu.1a2b.pack","packs/sorting.3c4d.pack"]};' \
  'self.addEventListener("fetch", function () {});' >"$site/sw.js"

"$dist" "$site" "$work/dist" >/dev/null || fail "web_dist.py failed"
got=$(cd "$work/dist" && find . -type f | sort | tr '\n' ' ')
want="./favicon.ico ./icons/icon-192.png ./icons/icon-512.png ./index.html ./index.html.br ./index.html.gz ./manifest.webmanifest ./nubaro.html ./nubaro.html.br ./nubaro.html.gz ./nubaro.js ./nubaro.wasm ./nubaro.wasm.br ./nubaro.wasm.gz ./packs.json ./packs/menu.1a2b.pack ./packs/menu.1a2b.pack.br ./packs/menu.1a2b.pack.gz ./packs/sorting.3c4d.pack ./sw.js "
[ "$got" = "$want" ] || fail "copied [$got], expected [$want]"
cmp -s "$work/dist/index.html.br" "$site/nubaro.html.br" || fail "index.html.br is not the page's"

# A second run empties the folder first; a build missing a listed file is refused.
touch "$work/dist/old.txt"
"$dist" "$site" "$work/dist" >/dev/null
[ ! -e "$work/dist/old.txt" ] || fail "an older file stayed in the folder"
rm "$site/packs/sorting.3c4d.pack"
if "$dist" "$site" "$work/dist2" 2>"$work/err"; then fail "a build missing a pack was copied"; fi
grep -q "packs/sorting.3c4d.pack" "$work/err" || fail "the missing pack is not named: $(cat "$work/err")"
if "$dist" "$site" "$work" 2>/dev/null; then fail "the folder holding the build was emptied"; fi
[ -d "$site" ] || fail "the build is gone"
echo "web dist test passed"
