#!/usr/bin/env bash
# Installs what is missing, builds the device, then shows its two
# applications, the home screen with the Orrery dock and the Settings
# application on the Orrery pages, on one device root and one session bus:
# in two windows side by side when a display is available, otherwise as a
# headless tour (through the device runner) that writes PNG snapshots to
# ./out/tour/.
#   ORRERY_ROOT  the device root of the window run (default ./device-root)
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "run.sh: $*"; }

if [ -z "${ORRERY_RUN_BUILT:-}" ]; then
  say "installing missing packages (scripts/setup.sh)"
  bash scripts/setup.sh
  say "configuring and building springboard-sim, settings-sim, orrery-device and orrery-defaults in ./build"
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target springboard-sim settings-sim orrery-device orrery-defaults
fi

sim="$PWD/build/device/springboard-sim"
settings_sim="$PWD/build/device/settings-app/settings-sim"
runner="$PWD/build/device/runner/orrery-device"
tool="$PWD/build/tools/orrery-defaults"

# Both windows on one device root and one session bus; the first to close
# closes the other. Status 3: no window could be opened. The Settings
# application starts once the home screen shows: a fresh device root is set
# up by the first application to boot on it.
two_windows() {
  local root="$1" home settings status=0 log
  log="$(mktemp)"
  ORRERY_WINDOW_HALF=left "$sim" --root "$root" > >(tee "$log") &
  home=$!
  until grep -q "showing in a window" "$log"; do
    if ! kill -0 "$home" 2>/dev/null; then
      wait "$home" || status=$?
      rm -f "$log"
      return "$status"
    fi
    sleep 0.1
  done
  rm -f "$log"
  ORRERY_WINDOW_HALF=right "$settings_sim" --root "$root" &
  settings=$!
  wait -n "$home" "$settings" || status=$?
  kill "$home" "$settings" 2>/dev/null || true
  wait "$home" "$settings" 2>/dev/null || true
  return "$status"
}

tour() {
  local out="$PWD/out/tour"
  rm -rf "$out"
  mkdir -p "$out"
  say "headless tour on a fresh device root ($out/device-root); snapshots go to $out"
  "$runner" --root "$out/device-root" --script - >/dev/null <<SCENARIO
# The first start of the home screen only warns (the alert is answered here)
# and keeps the stock dock; the Settings application shows only Respring.
home: boot
home: snapshot $out/01-home-first-run-warning.png
home: alert Dismiss
settings: boot
settings: open
settings: snapshot $out/02-settings-first-run.png
# Respring from the Settings application: the new home screen has the carousel.
settings: tap Respring
home: advance 0.5
home: snapshot $out/03-home-dock-cylinder.png
# The Settings application's pages.
settings: open
settings: snapshot $out/04-settings-root.png
settings: tap Carousel Settings
settings: advance 1
settings: snapshot $out/05-settings-carousel-page.png
# Edits in the Settings application; the dock follows each one.
settings: tap Carousel Type
settings: advance 1
settings: snapshot $out/06-settings-carousel-type.png
settings: tap Cover Flow 1
settings: advance 1
settings: back
settings: advance 1
home: advance 0.5
home: snapshot $out/07-home-dock-cover-flow.png
settings: slide tilt 0.4 3
settings: switch Remove Icon Labels on
settings: switch Highlight Running Apps? on
settings: advance 1
settings: snapshot $out/08-settings-carousel-page-edited.png
home: launch com.apple.mobilephone
home: advance 0.5
home: snapshot $out/09-home-dock-no-labels-glow.png
settings: tap Highlight Color
settings: advance 1
settings: snapshot $out/10-settings-colour-page.png
settings: back
settings: advance 1
settings: tap Item Hold Actions
settings: advance 1
settings: snapshot $out/11-settings-hold-actions.png
settings: tap Display Favorites
settings: advance 1
settings: snapshot $out/12-settings-favorites.png
settings: back
settings: advance 1
settings: tap Display Badged Items
settings: advance 1
settings: snapshot $out/13-settings-badges.png
settings: back
settings: advance 1
settings: back
settings: advance 1
settings: back
settings: advance 1
settings: tap Enabled Applications
settings: advance 1
settings: snapshot $out/14-settings-enabled-applications.png
settings: move-row 0:3 0:0
settings: advance 1
home: advance 0.5
home: snapshot $out/15-home-dock-reordered.png
settings: back
settings: advance 1
settings: tap Tutorial
settings: advance 1
settings: snapshot $out/16-settings-tutorial-1.png
settings: swipe left
settings: advance 1
settings: snapshot $out/17-settings-tutorial-2.png
settings: swipe left
settings: advance 1
settings: snapshot $out/18-settings-tutorial-3.png
# Landscape: the dock runs down the side, laid out vertically (read at the
# next rotation; the setting has no notification of its own).
home: write vertLandscape -bool true
home: rotate 3
home: advance 0.5
home: snapshot $out/19-home-landscape.png
SCENARIO
  say "tour done: the snapshots are in $out:"
  ls -1 "$out"/*.png | sed 's/^/  /'
}

# A private session bus for this run, ended with it. The daemon's own
# messages (a file-descriptor limit it may not raise, ...) are shown only
# when it does not start.
start_private_bus() {
  local log started
  log="$(mktemp)"
  if ! started="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$log")" || [ -z "$started" ]; then
    cat "$log" >&2
    rm -f "$log"
    say "dbus-daemon did not start a private session bus"
    exit 1
  fi
  rm -f "$log"
  DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$started")"
  export DBUS_SESSION_BUS_ADDRESS
  bus_pid="$(sed -n 2p <<<"$started")"
  trap 'kill "$bus_pid" 2>/dev/null || true' EXIT
}

if [ -n "${DISPLAY:-}" ]; then
  root="${ORRERY_ROOT:-$PWD/device-root}"
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    say "no session bus is running: starting a private one (dbus-daemon) for both applications"
    start_private_bus
  fi
  say "display $DISPLAY found: the home screen (left) and the Settings application (right) on device root $root"
  say "session bus: $DBUS_SESSION_BUS_ADDRESS"
  say "edit a setting in the Settings window and the dock follows; its Respring restarts the home screen"
  say "settings can also be changed from another terminal on the same bus, e.g.:"
  say "  DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS' $tool --root $root write kListValue -string 7 --notify"
  status=0
  two_windows "$root" || status=$?
  if [ "$status" -ne 3 ]; then exit "$status"; fi
  say "the windows did not open; running the headless tour instead"
else
  say "no display (\$DISPLAY is not set): running the headless tour"
fi
tour
