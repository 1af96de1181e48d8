#!/usr/bin/env bash
# The simulator as a user meets it, in a real window under Xvfb, driven by
# synthetic mouse and key input on a fresh device:
#   the first start shows the first-run warning alone, and a click on its
#   button dismisses it; then the help comes over the screen, and h hides it;
#   s resprings into a new home screen with the carousel in the dock;
#   a drag on the dock moves the carousel and nothing else on the screen;
#   a press held on the dock steps to the next hold action (status letter),
#   and the title names the carousel type and the hold action in force;
#   the right arrow key and the mouse wheel scroll the dock;
#   a click on the dock launches its application: the card covers the screen,
#   and Escape returns to the home screen;
#   r turns the window to landscape; q quits with status 0.
#   window_drag.sh SIMULATOR SETTINGS_TOOL
set -euo pipefail
sim="$1"
settings="$2"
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
# The red channel (0..255) of one screen pixel of a screenshot.
red_at() { convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\).*/\1/p'; }
# Pixels of region $3 that differ between screenshots $1 and $2 beyond antialiasing noise.
differing() {
  convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE -fuzz 3% "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/\..*//' || true
}
wait_for_frames() {  # until the log announces the Nth shown home screen
  timeout 20 bash -c "until [ \$(grep -c 'showing in a window' '$work/log') -ge $1 ]; do sleep 0.1; done"
}
find_window() {
  wid="$(timeout 20 xdotool search --sync --name '^springboard-sim' | head -1)" || fail "no window"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
}

"$sim" --root "$work/root" --scale 1 >"$work/log" 2>&1 &
pid=$!
wait_for_frames 1 || fail "the simulator never showed a frame"
find_window
[ "$WIDTH" = 375 ] && [ "$HEIGHT" = 667 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 375x667"
sleep 0.5

# The first-run warning alone at the first start: a light box on the dimmed
# screen (the help over it would dim it); its button is the bottom row of the
# box. Walk up the centre column to the box's bottom edge.
shot alert
cx=$((X + 187))
box_bottom=""
for ((y = Y + 660; y > Y + 100; y -= 2)); do
  if [ "$(red_at alert "$cx" "$y")" -gt 200 ]; then box_bottom=$y; break; fi
done
[ -n "$box_bottom" ] || fail "no alert box is drawn"
# The blank band above the box's button row is light, not under the help's box.
[ "$(red_at alert "$cx" "$((box_bottom - 50))")" -gt 200 ] || fail "the help is drawn over the first-run alert"
xdotool mousemove "$cx" "$((box_bottom - 22))" click 1
sleep 0.5
# Once the alert is answered the help comes over the screen; h puts it away.
shot help
xdotool key --window "$wid" h
sleep 0.5
shot dismissed
[ "$(red_at dismissed "$cx" "$((box_bottom - 22))")" -lt 100 ] || fail "a click on the alert's button did not dismiss it"
[ "$(differing help dismissed "375x667+$X+$Y")" -gt 5000 ] || fail "no help was shown after the alert, or h did not hide it"

# Two hold actions to step through, then the respring puts the carousel in the dock.
"$settings" --root "$work/root" write enabledLongHold -int-array 0 1 >/dev/null
xdotool key --window "$wid" s
wait_for_frames 2 || fail "s did not respring into a new home screen"
grep -q "respring: starting a new home screen" "$work/log" || fail "the respring was not announced"
find_window
sleep 0.5

# Regions in screen pixels: the dock view is the bottom 96 points, its
# status letter the 25 points in its top-left corner.
dock="375x96+$X+$((Y + 571))"
above="375x571+$X+$Y"
letter="25x25+$X+$((Y + 571))"
shot before
dock_y=$((Y + 620))
xdotool mousemove "$((X + 300))" "$dock_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove "$((X + 300 - step * 20))" "$dock_y"
  sleep 0.02
done
xdotool mouseup 1
sleep 2  # the deceleration and the scroll animation end
shot dragged
moved="$(differing before dragged "$dock")"
still="$(differing before dragged "$above")"
echo "after the drag: $moved dock pixels changed, $still pixels above the dock"
[ "$moved" -gt 500 ] || fail "the dock did not move after the drag"
[ "$still" -eq 0 ] || fail "the screen above the dock changed"

xdotool key --window "$wid" Right
sleep 1.5
shot arrowed
[ "$(differing dragged arrowed "$dock")" -gt 500 ] || fail "the right arrow key did not scroll the dock"
xdotool mousemove "$((X + 187))" "$dock_y" click 5
sleep 1.5
shot wheeled
[ "$(differing arrowed wheeled "$dock")" -gt 500 ] || fail "the mouse wheel did not scroll the dock"

# A click on the centred dock item launches it: its card covers the screen
# until Escape (which then does not quit) brings the home screen back.
shot home
xdotool mousemove "$((X + 187))" "$dock_y" click 1
sleep 1
shot launched
grep -q "springboard-sim: launched " "$work/log" || fail "the launch was not printed"
[ "$(differing home launched "$above")" -gt 100000 ] || fail "the launched application's card does not cover the screen"
xdotool key --window "$wid" Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Escape over a launched application quit the simulator"
grep -q "springboard-sim: back on the home screen" "$work/log" || fail "the return was not printed"
shot returned
[ "$(differing home returned "$above")" -lt 100 ] || fail "Escape did not bring the home screen back"

xdotool mousemove "$((X + 187))" "$dock_y" mousedown 1
sleep 1
xdotool mouseup 1
sleep 1.5  # the slide out and back in
shot held
[ "$(differing wheeled held "$letter")" -gt 20 ] || fail "holding the dock did not change the status letter"
sleep 0.5
title="$(xdotool getwindowname "$wid")"
echo "title: $title"
[[ "$title" == "springboard-sim: Cylinder, hold shows badged applications (B)" ]] ||
  fail "the title does not name the carousel type and the hold action: $title"

xdotool key --window "$wid" r
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 667 ] && [ "$HEIGHT" = 375 ] || fail "after r the window is ${WIDTH}x${HEIGHT}, not 667x375"

xdotool key --window "$wid" q
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "q did not quit the simulator"; fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the simulator exited with status $status"
echo "PASS"
