#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the installed simulator runs a tiny
# scenario headless with the dock library installed beside it (not the one in
# the build tree), and the installed settings tool works on the same root.
#   installed_tree.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
sim="$prefix/bin/springboard-sim"
tool="$prefix/bin/orrery-defaults"
dock=$(find "$prefix" -name 'libOrrery.so' -type f)
for f in "$sim" "$tool"; do [ -x "$f" ] || fail "$f is not installed"; done
[ -n "$dock" ] || fail "libOrrery.so is not installed"

mkdir -p "$work/root/var/mobile/Library"
touch "$work/root/var/mobile/Library/OrreryFirstRun"
# The dynamic loader names every library it initialises; the home-screen
# process must load the installed dock library and platform libraries.
printf 'boot\ndump\n' | LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
  "$sim" --headless --root "$work/root" --script - >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; fail "the installed simulator failed"; }
grep -q '"inDock":true' "$work/out" || fail "no carousel in the dock: $(head -c 400 "$work/out")"
cat "$work/ld".* >"$work/ld.all"
grep -q "calling init: $dock\$" "$work/ld.all" || fail "the installed dock library was not loaded"
if grep -o "calling init: .*lib[Oo]rrery.*" "$work/ld.all" | grep -v "calling init: $prefix/" | grep -q .; then
  fail "a platform library was loaded from outside the prefix"
fi

"$tool" --root "$work/root" read kListValue | grep -qx 3 || fail "the installed settings tool cannot read the settings"
echo "installed tree at $prefix runs"
