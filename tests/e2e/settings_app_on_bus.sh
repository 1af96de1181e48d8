#!/usr/bin/env bash
# The two applications of one device, the home screen and the Settings
# application, run by the device runner (orrery-device) on one device root
# and the private session bus it starts, with one scenario, as a user would:
#   a fresh device's first home screen only leaves the marker; the Respring
#   of the settings page restarts it, and the new one puts the carousel into
#   the dock (the settings page goes away);
#   "Reset To Defaults" and an import change the settings, and the dock follows.
#   settings_app_on_bus.sh ORRERY_DEVICE
set -euo pipefail
runner="$1"
source "$(dirname "$0")/device_scenario.sh"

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

run_device_scenario <<SCRIPT
home: boot
home: dump
settings: boot
settings: write kListValue -string 7
settings: open
settings: tap Respring
settings: dump
home: dump
settings: open
settings: tap Reset To Defaults
settings: alert Yes
settings: dump
home: dump
settings: open
settings: put /var/mobile/Library/OrrerySettings.ORS $work/exchange.ORS
settings: button Import
settings: dump
home: dump
SCRIPT

python3 - "$work" <<'PY' || fail "the applications did not follow each other"
import json, sys, os
work = sys.argv[1]
dumps = {"home": [], "settings": []}
for line in open(os.path.join(work, "out")).read().splitlines():
    role, text = line.split(": ", 1)
    dumps[role].append(json.loads(text))
first, respring, reset, imported = dumps["home"]
settings_respring, settings_reset, settings_import = dumps["settings"]
errors = open(os.path.join(work, "err")).read()

assert "started a private one" in errors, "the runner did not say it started a private bus"
assert first["marker"], "the first home screen left no marker"
assert first["dock"] is None or not first["dock"]["inDock"], "the first home screen put the carousel in"
assert first["stockDock"]["listViewInDockView"], "the first home screen lost its stock dock row"
assert settings_respring["resprings"] == 1 and settings_respring["pages"] == [], "the settings pages stayed"
assert "asked for a respring" in errors, "the home screen did not say why it restarted"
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
