#!/bin/sh
# tools/setup.sh against a pretend package database: dpkg-query, apt-get and id
# are stand-ins on PATH. A package that is installed, or configured with a
# trigger still to run, is left alone; one missing, only unpacked or
# half-configured is handed to apt, which waits for the package lock; an apt
# that fails for another reason than the lock stops setup at once.
set -eu
setup="$(cd "$(dirname "$0")/.." && pwd)/tools/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
fail() {
  echo "setup test: $*" >&2
  exit 1
}

# Every package is installed but these (the ${db:Status-Abbrev} dpkg-query gives).
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for p; do :; done
case "$p" in
  cmake) printf 'it ' ;;    # triggers-pending
  clang) printf 'iW ' ;;    # triggers-awaited
  sox) printf 'iU ' ;;      # unpacked
  lintian) printf 'iF ' ;;  # half-configured
  xauth) printf 'rc ' ;;    # removed, its configuration left
  git) exit 1 ;;            # never installed
  *) printf 'ii ' ;;
esac
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$APT_LOG"
case "$*" in *update*) [ -z "${APT_UPDATE_FAILS:-}" ] || { echo "E: $APT_UPDATE_FAILS" >&2; exit 100; } ;; esac
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

export APT_LOG="$work/apt.log"
# Building and playing need neither the tests' nor the packaging check's tools.
PATH="$work/bin:$PATH" "$setup" >"$work/out" 2>&1 || { cat "$work/out"; fail "setup failed"; }
install=$(grep ' install ' "$APT_LOG") || fail "apt-get install was not called: $(cat "$APT_LOG")"
for p in git sox; do
  echo "$install" | grep -q " $p\( \|$\)" || fail "$p is not handed to apt for playing: $install"
done
for p in lintian xauth; do
  echo "$install" | grep -q " $p\( \|$\)" && fail "$p is handed to apt for playing: $install"
done
if PATH="$work/bin:$PATH" "$setup" tests >"$work/out" 2>&1; then fail "an unknown set was taken"; fi
grep -q "unknown set tests" "$work/out" || fail "an unknown set is not told: $(cat "$work/out")"

# The tests' set: every missing, unpacked or half-configured package of both sets.
: >"$APT_LOG"
PATH="$work/bin:$PATH" "$setup" test >"$work/out" 2>&1 || { cat "$work/out"; fail "setup test failed"; }
install=$(grep ' install ' "$APT_LOG") || fail "apt-get install was not called: $(cat "$APT_LOG")"
for p in git sox lintian xauth; do
  echo "$install" | grep -q " $p\( \|$\)" || fail "$p is not handed to apt: $install"
done
for p in cmake clang g++; do
  echo "$install" | grep -q " $p\( \|$\)" && fail "$p is installed, yet handed to apt: $install"
done
[ "$(grep -c 'DPkg::Lock::Timeout=600' "$APT_LOG")" -eq 2 ] || fail "apt does not wait for the lock: $(cat "$APT_LOG")"

# An update that fails for another reason is told, and nothing is installed.
: >"$APT_LOG"
if APT_UPDATE_FAILS="The repository is not signed." PATH="$work/bin:$PATH" "$setup" test >"$work/out" 2>&1; then
  fail "setup went on after apt-get update failed"
fi
grep -q "not signed" "$work/out" || fail "the failure is not told: $(cat "$work/out")"
grep -q ' install ' "$APT_LOG" && fail "setup installed after a failed update"
echo "setup test passed"
