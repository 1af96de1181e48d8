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
  say "installing missing packages (scripts/setup.sh run)"
  bash scripts/setup.sh run
  say "configuring and building springboard-sim, settings-sim, orrery-device and orrery-defaults in ./build"
  bash scripts/configure.sh build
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
  say "headless tour on a fresh device root ($out/device-root); snapshots go to $out"
  bash scripts/tour.sh "$runner" "$out"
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
