#!/usr/bin/env bash
# The list editors change the dock of the other process: the home screen and
# the Settings application of one device, run by the device runner
# (orrery-device) on one device root and the private session bus it starts:
#   reordering the enabled applications by dragging a row's reorder control
#   reorders the dock's items;
#   enabling "Display Favorites" after the resting action makes the dock's
#   long hold switch to the favorites ("F").
#   editors_on_bus.sh ORRERY_DEVICE
set -euo pipefail
runner="$1"
source "$(dirname "$0")/device_scenario.sh"

run_device_scenario <<'SCRIPT'
settings: boot
settings: create-marker
home: write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.Maps
home: write favApps -array com.apple.Maps
home: boot
home: dump
settings: open
settings: tap Enabled Applications
settings: advance 1
settings: move-row 0:2 0:0
settings: dump
home: dump
settings: back
settings: advance 1
settings: tap Carousel Settings
settings: advance 1
settings: tap Item Hold Actions
settings: advance 1
settings: move-row 1:1 0:1
settings: dump
home: hold
home: advance 1
home: dump
SCRIPT

python3 - "$work/out" <<'PY' || fail "the dock did not follow the editors"
import json, sys
dumps = {"home": [], "settings": []}
for line in open(sys.argv[1]).read().splitlines():
    role, text = line.split(": ", 1)
    dumps[role].append(json.loads(text))
first, reordered, held = dumps["home"]
reorder, hold = dumps["settings"]

assert first["dock"]["items"] == ["com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"], first["dock"]["items"]
assert reorder["settings"]["enabledApps"] == ["com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"]
assert reorder["notifications"] == ["OrreryAppsChangedNotification"]
assert reordered["dock"]["items"] == ["com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"], reordered["dock"]["items"]
print("reorder: the dock shows", reordered["dock"]["items"])

assert hold["settings"]["enabledLongHold"] == [0, 2], hold["settings"]["enabledLongHold"]
assert hold["notifications"][-1] == "OrreryAppsChangedNotification", hold["notifications"]
assert held["dock"]["currentLongHold"] == 2, held["dock"]["currentLongHold"]
assert held["dock"]["items"] == ["com.apple.Maps"], held["dock"]["items"]
print("hold: the dock shows the favorites", held["dock"]["items"], "label", held["dock"]["label"])
PY
echo "PASS"
