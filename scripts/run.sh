#!/usr/bin/env bash
# Installs what is missing, builds the simulator, then shows the home screen
# with the Orrery dock: in a window when a display is available, otherwise as
# a headless tour that writes PNG snapshots to ./out/tour/.
#   ORRERY_ROOT  the device root of the window run (default ./device-root)
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "run.sh: $*"; }

say "installing missing packages (scripts/setup.sh)"
bash scripts/setup.sh

say "configuring and building springboard-sim, settings-sim and orrery-defaults in ./build"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target springboard-sim settings-sim orrery-defaults

sim="$PWD/build/device/springboard-sim"
tool="$PWD/build/tools/orrery-defaults"
settings_sim="$PWD/build/device/settings-app/settings-sim"

# Settings written with --notify reach the simulator over the session bus;
# without one, a private bus is started for the simulator's lifetime.
on_bus() {
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    "$@"
  else
    say "no session bus is running: starting a private one (dbus-run-session)"
    dbus-run-session -- bash -c \
      'echo "run.sh: the private bus is DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; exec "$@"' bash "$@"
  fi
}

tour() {
  local out="$PWD/out/tour"
  rm -rf "$out"
  mkdir -p "$out"
  say "headless tour on a fresh device root ($out/device-root); snapshots go to $out"
  on_bus "$sim" --headless --root "$out/device-root" --script - <<SCENARIO
# The first start only warns (the alert is answered here) and keeps the stock
# dock; the carousel replaces it from the next start on.
boot
snapshot $out/01-first-run-warning.png
alert Dismiss
respring
snapshot $out/02-dock-cylinder.png
# Eight applications in the dock.
write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.mobilesafari com.apple.Music com.apple.MobileSMS com.apple.mobilecal com.apple.camera com.apple.Maps
post OrreryAppsChangedNotification
advance 0.5
snapshot $out/03-eight-apps.png
# A drag to the left: mid-scroll, then settled on another item.
drag -120 0 0.25
advance 0.1
snapshot $out/04-scrolling.png
advance 2
snapshot $out/05-scrolled.png
# A long hold steps to the next hold action: only the badged applications.
write enabledLongHold -int-array 0 1
badge com.apple.mobilemail 3
badge com.apple.MobileSMS 12
hold
advance 1.5
snapshot $out/06-hold-badged.png
hold
advance 1.5
# Landscape: the dock runs down the side, laid out vertically (read at the
# next rotation; the setting has no notification of its own).
write vertLandscape -bool true
rotate 3
advance 0.5
snapshot $out/07-landscape.png
rotate 1
advance 0.5
write kListValue -int 0
post OrreryCarouselChangeNotification
advance 0.5
snapshot $out/08-linear.png
write kListValue -int 6
post OrreryCarouselChangeNotification
advance 0.5
snapshot $out/09-inverted-wheel.png
write kListValue -int 7
post OrreryCarouselChangeNotification
advance 0.5
snapshot $out/10-cover-flow.png
write kListValue -int 9
post OrreryCarouselChangeNotification
advance 0.5
snapshot $out/11-time-machine.png
# Labels removed, running applications glowing green.
write kListValue -int 3
post OrreryCarouselChangeNotification
launch com.apple.mobilephone
launch com.apple.Music
write removeLabels -bool true
write isGlowBGOn -bool true
write GlowColor -string rgba:0.0:1.0:0.0:1.0:0
post OrreryAppsChangedNotification
post OrreryColorChangeNotification
advance 0.5
snapshot $out/12-no-labels-glow.png
SCENARIO
  say "tour done: the snapshots are in $out:"
  ls -1 "$out"/*.png | sed 's/^/  /'
}

if [ -n "${DISPLAY:-}" ]; then
  root="${ORRERY_ROOT:-$PWD/device-root}"
  say "display $DISPLAY found: opening the simulator in a window (device root $root)"
  say "change settings from another terminal on the same session bus, e.g.:"
  say "  $tool --root $root write kListValue -string 7 --notify"
  say "or open the Settings application on the same device root (its Respring restarts this home screen):"
  say "  $settings_sim --root $root"
  status=0
  on_bus "$sim" --root "$root" || status=$?
  if [ "$status" -ne 3 ]; then exit "$status"; fi
  say "the window did not open; running the headless tour instead"
else
  say "no display (\$DISPLAY is not set): running the headless tour"
fi
tour
