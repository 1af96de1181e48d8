#!/usr/bin/env bash
# The Settings application as a user meets it, in a real window under Xvfb,
# driven by synthetic mouse and key input:
#   the first start shows the help over the page, and h hides it;
#   the root page is shown (before the dock's first run: respring only);
#   a click on "Reset To Defaults" draws the question and a click on "Yes"
#   resets (the settings file appears);
#   o opens the page anew, now with every entry, and a drag scrolls the table
#   and nothing else, as do the mouse wheel and the down arrow key; a click on
#   "Respring" closes the pages and the root page opens again; q quits with
#   status 0; without --scale the window is as large as fits the screen.
#   settings_window.sh SETTINGS_SIM
set -euo pipefail
sim="$1"
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done

if [ -z "${ORRERY_E2E_INSIDE_X:-}" ]; then
  ORRERY_E2E_INSIDE_X=1 exec timeout 100 bash "$(dirname "$0")/../../scripts/in-x-server.sh" 800x1000x24 bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- simulator output:"; cat "$work/log" || true; exit 1; }

shot() { import -window root "$work/$1.png"; }
red_at() { convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\).*/\1/p'; }
differing() {
  convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE -fuzz 3% "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/\..*//' || true
}

"$sim" --root "$work/root" --scale 1 >"$work/log" 2>&1 &
pid=$!
timeout 20 bash -c "until grep -q 'is up' '$work/log'; do sleep 0.1; done" || fail "the Settings application never came up"
wid="$(timeout 20 xdotool search --sync --name '^settings-sim$' | head -1)" || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 375 ] && [ "$HEIGHT" = 667 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 375x667"
sleep 0.5
shot help
xdotool key --window "$wid" h
sleep 0.5
shot page
[ "$(differing help page "375x667+$X+$Y")" -gt 5000 ] || fail "no help was shown at the first start, or h did not hide it"

# Before the first run the last row, "Reset To Defaults", is centred 481 points down.
cx=$((X + 187))
xdotool mousemove "$cx" "$((Y + 481))" click 1
sleep 0.5
shot question
box_bottom=""
for ((y = Y + 660; y > Y + 100; y -= 2)); do
  if [ "$(red_at question "$cx" "$y")" -gt 200 ]; then box_bottom=$y; break; fi
done
[ -n "$box_bottom" ] || fail "no alert box is drawn after the tap on Reset To Defaults"
[ ! -e "$work/root/var/mobile/Library/Preferences/org.orrery.dock.plist" ] || fail "the settings were written before the answer"
xdotool mousemove "$cx" "$((box_bottom - 22))" click 1  # the last row: "Yes"
sleep 0.5
[ -e "$work/root/var/mobile/Library/Preferences/org.orrery.dock.plist" ] || fail "\"Yes\" did not reset the settings"

touch "$work/root/var/mobile/Library/OrreryFirstRun"
xdotool key --window "$wid" o
sleep 1
shot before
bar="375x64+$X+$Y"
table="375x603+$X+$((Y + 64))"
xdotool mousemove "$cx" "$((Y + 560))" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove "$cx" "$((Y + 560 - step * 25))"
  sleep 0.02
done
xdotool mouseup 1
sleep 1.5
shot dragged
moved="$(differing before dragged "$table")"
still="$(differing before dragged "$bar")"
echo "after the drag: $moved table pixels changed, $still pixels of the bar"
[ "$moved" -gt 2000 ] || fail "the table did not scroll"
[ "$still" -eq 0 ] || fail "the navigation bar changed"
xdotool mousemove "$cx" "$((Y + 400))" click 4  # up: the drag left the table at its end
sleep 1.5
shot wheeled
[ "$(differing dragged wheeled "$table")" -gt 2000 ] || fail "the mouse wheel did not scroll the table"
[ "$(differing dragged wheeled "$bar")" -eq 0 ] || fail "the wheel changed the navigation bar"
xdotool key --window "$wid" Down
sleep 1.5
shot arrowed
[ "$(differing wheeled arrowed "$table")" -gt 2000 ] || fail "the down arrow key did not scroll the table"

# Opened anew at the top, the full page's "Respring" is centred 518 points down.
xdotool key --window "$wid" o
sleep 1
xdotool mousemove "$cx" "$((Y + 518))" click 1
timeout 10 bash -c "until grep -q 'the pages went away; opening the root page again' '$work/log'; do sleep 0.1; done" ||
  fail "a click on Respring did not close the pages and open the root page again"

xdotool key --window "$wid" q
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "q did not quit the Settings application"; fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "settings-sim exited with status $status"

# Without --scale the window is as large as fits the 800x1000 screen.
"$sim" --root "$work/root" >"$work/log" 2>&1 &
pid=$!
wid="$(timeout 20 xdotool search --sync --name '^settings-sim$' | head -1)" || fail "no window without --scale"
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "without --scale the window is ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -gt 375 ] && [ "$HEIGHT" -gt 667 ] && [ "$HEIGHT" -le 1000 ] ||
  fail "without --scale the window is ${WIDTH}x${HEIGHT}: not the size that fits the screen"
xdotool key --window "$wid" q
wait "$pid" || fail "settings-sim exited with status $?"
pid=""
echo "PASS"
