#!/usr/bin/env bash
# The carousel page moves the dock: the home screen and the Settings
# application of one device, run by the device runner (orrery-device) on one
# device root and the private session bus it starts. Sliding "Icon Tilt:" and
# choosing a carousel type on the carousel page change the dock of the
# running home screen, which dumps its dock once it has heard them.
#   carousel_page_on_bus.sh ORRERY_DEVICE
set -euo pipefail
runner="$1"
source "$(dirname "$0")/device_scenario.sh"

# The dock's first run is over (the marker): the home screen puts the carousel in at once.
run_device_scenario <<'SCRIPT'
settings: boot
settings: create-marker
home: boot
home: dump
settings: open
settings: tap Carousel Settings
settings: advance 1
settings: slide tilt 0.4 3
settings: tap Carousel Type
settings: advance 1
settings: choose Cover Flow 1
settings: advance 1
settings: dump
home: dump
SCRIPT

python3 - "$work/out" <<'PY' || fail "the dock did not follow the carousel page"
import json, struct, sys
dumps = {"home": [], "settings": []}
for line in open(sys.argv[1]).read().splitlines():
    role, text = line.split(": ", 1)
    dumps[role].append(json.loads(text))
before, after = [d["dock"] for d in dumps["home"]]
settings, = dumps["settings"]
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
