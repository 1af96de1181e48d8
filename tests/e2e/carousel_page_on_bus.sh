#!/usr/bin/env bash
# The carousel page moves the dock: the home screen (springboard-sim) and the
# Settings application (settings-sim) of one device, as two processes on one
# private session bus and one device root. Sliding "Icon Tilt:" and choosing
# a carousel type on the carousel page change the dock of the running home
# screen, which waits for the type's notification and then dumps its dock.
#   carousel_page_on_bus.sh SPRINGBOARD_SIM SETTINGS_SIM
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

# The dock's first run is over: the home screen puts the carousel in at once.
mkdir -p "$work/root/var/mobile/Library"
touch "$work/root/var/mobile/Library/OrreryFirstRun"
mkfifo "$work/script"
"$home" --headless --root "$work/root" --script - <"$work/script" >"$work/home.out" 2>"$work/home.err" &
pid=$!
exec 3>"$work/script"
echo boot >&3
echo dump >&3
timeout 25 bash -c "until [ \$(wc -l <'$work/home.out') -ge 1 ]; do sleep 0.05; done" ||
  fail "the home screen did not boot"

# The type's notification comes after every one of the slider's: one sender's
# posts arrive in order, so the dock has read the last tilt by then.
echo "wait-for OrreryCarouselChangeNotification 20" >&3
"$settings" --headless --root "$work/root" --script - >"$work/settings.out" 2>"$work/settings.err" <<'SCRIPT' ||
boot
open
tap Carousel Settings
advance 1
slide tilt 0.4 3
tap Carousel Type
advance 1
choose Cover Flow 1
advance 1
dump
SCRIPT
  fail "settings-sim exited with status $?"
echo dump >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the home screen exited with status $status"

python3 - "$work" <<'PY' || fail "the dock did not follow the carousel page"
import json, os, struct, sys
work = sys.argv[1]
def lines(name):
    return [json.loads(l) for l in open(os.path.join(work, name)).read().splitlines()]
before, after = [d["dock"] for d in lines("home.out")]
settings, = lines("settings.out")
stored = settings["settings"]
tilt = stored["tilt-portrait"]
single = struct.unpack("f", struct.pack("f", tilt))[0]
print(f"type {before['type']} -> {after['type']}, tiltV {before['tiltV']} -> {after['tiltV']} (stored {tilt})")
assert stored["kListValue"] == "7", "the page did not store the type"
assert abs(tilt - 0.4) < 0.01, "the slider did not end at 0.4"
assert settings["notifications"].count("OrreryDockChangedNotification") >= 4, "the slide posted fewer changes than its steps"
assert before["type"] != 7 and abs(before["tiltV"] - 0.4) > 0.01, "the settings were already in force"
assert after["type"] == 7, "the dock's carousel type is not the chosen one"
assert after["tiltV"] == single, "the dock's portrait tilt is not the slid one"
assert after["optionAnswers"][8] == single, "the cover flow does not tilt by the slid value"
PY
echo "PASS"
