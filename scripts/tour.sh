#!/usr/bin/env bash
# The headless tour of the simulated device: both applications on a fresh
# device root, through the device runner, writing PNG snapshots of the
# settings pages and of the dock before and after edits to OUT, and the
# runner's output (the state at some of the shots) to OUT/tour.log.
#   tour.sh RUNNER OUT
set -euo pipefail
runner="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
"$runner" --root "$out/device-root" --script - >"$out/tour.log" <<SCENARIO
# Before the home screen's first start has made the first-run marker, the
# Settings application shows only Respring.
settings: boot
settings: open
settings: snapshot $out/02-settings-first-run.png
settings: dump
# The first start of the home screen only warns (the alert is answered here)
# and keeps the stock dock.
home: boot
home: snapshot $out/01-home-first-run-warning.png
home: alert Dismiss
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
# Each tutorial panel once its entrance (the title, then the description,
# fading and sliding in) has finished.
settings: tap Tutorial
settings: advance 2
settings: snapshot $out/16-settings-tutorial-1.png
settings: dump
settings: swipe left
settings: advance 2
settings: snapshot $out/17-settings-tutorial-2.png
settings: dump
settings: swipe left
settings: advance 2
settings: snapshot $out/18-settings-tutorial-3.png
settings: dump
# Landscape: the dock runs down the side, laid out vertically (read at the
# next rotation; the setting has no notification of its own).
home: write vertLandscape -bool true
home: rotate 3
home: advance 0.5
home: snapshot $out/19-home-landscape.png
SCENARIO
