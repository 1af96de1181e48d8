#!/usr/bin/env bash
# The two applications of one device, as separate processes on one private
# session bus and one device root: the home screen (springboard-sim) runs
# headless while the Settings application (settings-sim) is opened, used and
# closed beside it, as a user would:
#   a fresh device's first home screen only leaves the marker; the Respring
#   of the settings page restarts it, and the new one puts the carousel into
#   the dock (the settings page goes away);
#   "Reset To Defaults" and an import change the settings, and the dock follows.
#   settings_app_on_bus.sh SPRINGBOARD_SIM SETTINGS_SIM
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
# Waits until the home screen has printed N dump lines.
dumps() {
  timeout 25 bash -c "until [ \$(wc -l <'$work/home.out') -ge $1 ]; do sleep 0.05; done" ||
    fail "the home screen did not print dump $1"
}
# Runs one life of the Settings application on the device with the scenario on stdin.
settings_run() {
  "$settings" --headless --root "$work/root" --script - >"$work/$1.out" 2>"$work/$1.err" ||
    fail "settings-sim ($1) exited with status $?"
}

mkfifo "$work/script"
"$home" --headless --root "$work/root" --script - <"$work/script" >"$work/home.out" 2>"$work/home.err" &
pid=$!
exec 3>"$work/script"

echo boot >&3
echo dump >&3
dumps 1

echo "wait-for-respring 20" >&3
settings_run respring <<'SCRIPT'
boot
write kListValue -string 7
open
tap Respring
dump
SCRIPT
echo dump >&3
dumps 2

echo "wait-for OrreryCarouselChangeNotification 20" >&3
settings_run reset <<'SCRIPT'
boot
open
tap Reset To Defaults
alert Yes
dump
SCRIPT
echo dump >&3
dumps 3

cat >"$work/exchange.ORS" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>kListValue</key><string>5</string>
  <key>iconSpacing-portrait</key><real>2.5</real>
  <key>enabledApps</key>
  <array><string>com.apple.mobilephone</string><string>com.gone.app</string><string>com.apple.mobilemail</string></array>
</dict>
</plist>
PLIST
echo "wait-for OrreryDockChangedNotification 20" >&3
settings_run import <<SCRIPT
boot
open
put /var/mobile/Library/OrrerySettings.ORS $work/exchange.ORS
button Import
dump
SCRIPT
echo dump >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the home screen exited with status $status"

python3 - "$work" <<'PY' || fail "the applications did not follow each other"
import json, sys, os
work = sys.argv[1]
def lines(name):
    return [json.loads(l) for l in open(os.path.join(work, name)).read().splitlines()]
home = lines("home.out")
first, respring, reset, imported = home
settings_respring, = lines("respring.out")
settings_reset, = lines("reset.out")
settings_import, = lines("import.out")

assert first["marker"], "the first home screen left no marker"
assert first["dock"] is None or not first["dock"]["inDock"], "the first home screen put the carousel in"
assert first["stockDock"]["listViewInDockView"], "the first home screen lost its stock dock row"
assert settings_respring["resprings"] == 1 and settings_respring["pages"] == [], "the settings pages stayed"
assert "asked for a respring" in open(os.path.join(work, "home.err")).read(), "the home screen did not say why it restarted"
assert respring["dock"]["inDock"] and not respring["stockDock"]["listViewInDockView"], "the new home screen has no carousel"
assert respring["dock"]["type"] == 7, "the new home screen did not read the settings"
print("respring: the new home screen shows the carousel, type", respring["dock"]["type"])

assert settings_reset["notifications"][0] == "OrreryCarouselChangeNotification"
assert reset["dock"]["type"] == 3, f"after the reset the dock shows type {reset['dock']['type']}"
print("reset: type 7 -> 3")

assert settings_import["alerts"][-1]["title"] == "Import Succeeded"
assert " 1 applications" in settings_import["alerts"][-1]["message"]
assert imported["dock"]["type"] == 5 and imported["dock"]["iconSpacingV"] == 2.5, "the dock did not follow the import"
print("import: type", imported["dock"]["type"], "spacing", imported["dock"]["iconSpacingV"])
PY
echo "PASS"
