#!/usr/bin/env bash
# The list editors change the dock of the other process: the home screen
# (springboard-sim) runs headless on a private session bus while the Settings
# application (settings-sim) is opened beside it on the same device root:
#   reordering the enabled applications by dragging a row's reorder control
#   reorders the dock's items;
#   enabling "Display Favorites" after the resting action makes the dock's
#   long hold switch to the favorites ("F").
#   editors_on_bus.sh SPRINGBOARD_SIM SETTINGS_SIM
set -euo pipefail
home="$1"
settings="$2"
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

if [ -z "${ORRERY_E2E_ON_BUS:-}" ]; then
  ORRERY_E2E_ON_BUS=1 exec timeout 100 dbus-run-session -- bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do echo "--- $f:"; cat "$f"; done
  exit 1
}
dumps() {
  timeout 25 bash -c "until [ \$(wc -l <'$work/home.out') -ge $1 ]; do sleep 0.05; done" ||
    fail "the home screen did not print dump $1"
}
settings_run() {
  "$settings" --headless --root "$work/root" --script - >"$work/$1.out" 2>"$work/$1.err" ||
    fail "settings-sim ($1) exited with status $?"
}

mkdir -p "$work/root/var/mobile/Library"
touch "$work/root/var/mobile/Library/OrreryFirstRun"
mkfifo "$work/script"
"$home" --headless --root "$work/root" --script - <"$work/script" >"$work/home.out" 2>"$work/home.err" &
pid=$!
exec 3>"$work/script"

echo "write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.Maps" >&3
echo "write favApps -array com.apple.Maps" >&3
echo boot >&3
echo dump >&3
dumps 1

echo "wait-for OrreryAppsChangedNotification 20" >&3
settings_run reorder <<'SCRIPT'
boot
open
tap Enabled Applications
advance 1
move-row 0:2 0:0
dump
SCRIPT
echo dump >&3
dumps 2

echo "wait-for OrreryAppsChangedNotification 20" >&3
settings_run hold <<'SCRIPT'
boot
open
tap Carousel Settings
advance 1
tap Item Hold Actions
advance 1
move-row 1:1 0:1
dump
SCRIPT
echo hold >&3
echo "advance 1" >&3
echo dump >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the home screen exited with status $status"

python3 - "$work" <<'PY' || fail "the dock did not follow the editors"
import json, sys, os
work = sys.argv[1]
def lines(name):
    return [json.loads(l) for l in open(os.path.join(work, name)).read().splitlines()]
first, reordered, held = lines("home.out")
reorder, = lines("reorder.out")
hold, = lines("hold.out")

assert first["dock"]["items"] == ["com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"], first["dock"]["items"]
assert reorder["settings"]["enabledApps"] == ["com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"]
assert reorder["notifications"] == ["OrreryAppsChangedNotification"]
assert reordered["dock"]["items"] == ["com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"], reordered["dock"]["items"]
print("reorder: the dock shows", reordered["dock"]["items"])

assert hold["settings"]["enabledLongHold"] == [0, 2], hold["settings"]["enabledLongHold"]
assert held["dock"]["currentLongHold"] == 2, held["dock"]["currentLongHold"]
assert held["dock"]["items"] == ["com.apple.Maps"], held["dock"]["items"]
print("hold: the dock shows the favorites", held["dock"]["items"], "label", held["dock"]["label"])
PY
echo "PASS"
