#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the installed simulator runs a tiny
# scenario headless with the dock library installed beside it (not the one in
# the build tree), the installed settings tool works on the same root, the
# installed Settings application takes the installed settings bundle, and the
# installed device runner drives both installed simulators.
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
settings="$prefix/bin/settings-sim"
runner="$prefix/bin/orrery-device"
bundle=$(find "$prefix" -name 'OrrerySettings.so' -type f)
for f in "$settings" "$runner"; do [ -x "$f" ] || fail "$f is not installed"; done
[ -n "$bundle" ] || fail "the settings bundle is not installed"
[ -e "$(dirname "$bundle")/Acknowledgements.plist" ] || fail "the settings bundle's resources are not installed"
printf 'boot\nopen\ndump\n' | "$settings" --headless --root "$work/root" --script - >"$work/settings.out" 2>"$work/settings.err" ||
  { cat "$work/settings.err"; fail "the installed Settings application failed"; }
grep -q '"class":"OrrerySettingsListController"' "$work/settings.out" || fail "no root page: $(head -c 400 "$work/settings.out")"
cmp -s "$bundle" "$work/root/Library/PreferenceBundles/OrrerySettings.bundle/OrrerySettings.so" ||
  fail "the Settings application did not take the installed bundle"
printf 'settings: boot\nhome: boot\nsettings: open\nhome: dump\n' |
  "$runner" --root "$work/root" --script - >"$work/runner.out" 2>"$work/runner.err" ||
  { cat "$work/runner.err"; fail "the installed device runner failed"; }
grep -q '^home: .*"inDock":true' "$work/runner.out" || fail "the runner's home screen has no carousel"

echo "installed tree at $prefix runs"
