#!/usr/bin/env bash
# orrery-desktop as a user's desktop runs it: under Xvfb with openbox (which
# honours struts), on a private session bus, with fixture desktop entries
# (whose Exec records each launch in a file), an icon theme with PNG and SVG
# icons at several sizes, one entry without an icon and one hidden:
#   the items and the icon files they use, the window's type, strut and frame,
#   and the work area shrunk by the dock;
#   a tap launches the fixture (its record appears); a fixture X client with a
#   matching WM_CLASS makes the entry running (the running filter shows it),
#   and a tap then activates its window instead of launching again;
#   a launcher-entry signal sets and clears a badge;
#   an entry added and removed while running;
#   orrery-defaults --notify changes the carousel type live;
#   the preferences' editor lists the desktop's applications with their icons;
#   a right click opens the preferences window, and its Respring restarts the dock;
#   under a compositing manager the window has alpha around the dock's background;
#   no display, and a bad scenario line, give clear messages.
#   desktop_host.sh ORRERY_DESKTOP ORRERY_DEFAULTS BADGE_SENDER
set -euo pipefail
dock="$1"
defaults="$2"
sender="$3"
for tool in Xvfb xdotool xprop openbox dbus-run-session python3 convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done

# Without a display: a clear message and status 3, before anything else.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$dock" --root "$(mktemp -d)" --script /dev/null 2>&1)" && status=0 || status=$?
[ "$status" = 3 ] || { echo "FAIL: no display gave status $status: $out"; exit 1; }
grep -q "no X11 display" <<<"$out" || { echo "FAIL: no display said: $out"; exit 1; }

if [ -z "${ORRERY_E2E_INSIDE_X:-}" ]; then
  ORRERY_E2E_INSIDE_X=1 exec timeout 160 dbus-run-session -- \
    bash "$(dirname "$0")/../../../scripts/in-x-server.sh" 1280x800x24 bash "$0" "$@"
fi

source "$(dirname "$0")/desktop_session.sh"
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; cut -c1-400 "$f"; done; exit 1; }

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/system" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_DATA_DIRS" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$work/bin"
root="$work/root"

# The fixture: entries, their launch record, and a hicolor theme.
icons="$XDG_DATA_HOME/icons/hicolor"
mkdir -p "$icons/48x48/apps" "$icons/128x128/apps" "$icons/scalable/apps"
cat >"$icons/index.theme" <<'THEME'
[Icon Theme]
Name=Hicolor
Directories=48x48/apps,128x128/apps,scalable/apps

[48x48/apps]
Size=48
Type=Fixed

[128x128/apps]
Size=128
Type=Fixed

[scalable/apps]
Size=128
MinSize=8
MaxSize=512
Type=Scalable
THEME
convert -size 48x48 xc:red "$icons/48x48/apps/alpha.png"
convert -size 128x128 xc:red "$icons/128x128/apps/alpha.png"
echo '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#00f"/></svg>' \
  >"$icons/scalable/apps/beta.svg"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/launched" >"$work/bin/record"
chmod +x "$work/bin/record"
entry() {  # ID NAME [KEY=VALUE...]
  local id="$1" name="$2"
  shift 2
  { printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %s\n' "$name" "$work/bin/record" "$id"
    printf '%s\n' "$@"; } >"$XDG_DATA_HOME/applications/$id.desktop"
}
entry alpha Alpha Icon=alpha StartupWMClass=AlphaWindow
entry beta Beta Icon=beta
entry noicon Plain
entry secret Secret Icon=alpha NoDisplay=true

workarea() { xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f1-4 | tr -d ' '; }
[ "$(workarea)" = "0,0,1280,800" ] || fail "the work area before the dock is $(workarea)"

# A new settings folder starts with the desktop's own applications, in the
# dock's first-run shape, not with a phone's stock ones.
printf 'dump\n' | "$dock" --root "$work/fresh" --scale 1 --script - 2>/dev/null | grep '^{' >"$work/dump.json" ||
  fail "the first start on a new settings folder failed"
[ "$(python3 -c "import json; d=json.load(open('$work/dump.json')); print((d['settings'], d['marker']))")" = \
  "({'enabledApps': ['alpha', 'beta', 'noicon'], 'kListValue': '3'}, True)" ] ||
  fail "a new settings folder starts with $(python3 -c "import json; print(json.load(open('$work/dump.json'))['settings'])")"

"$defaults" --root "$root" write enabledApps -array alpha beta noicon >/dev/null
"$defaults" --root "$root" write kListValue -string 0 >/dev/null
"$defaults" --root "$root" write enabledLongHold -int-array 0 4 >/dev/null  # hold: the running filter
touch "$root/var/mobile/Library/OrreryFirstRun" 2>/dev/null || { mkdir -p "$root/var/mobile/Library"; touch "$root/var/mobile/Library/OrreryFirstRun"; }

# A scenario on a fifo, answered line by line.
mkfifo "$work/script"
"$dock" --root "$root" --scale 1 --script "$work/script" >"$work/dock.log" 2>"$work/dock.err.log" &
pids+=($!)
exec 3>"$work/script"
dumps=0
dump() {  # the next dump line, parsed, into $work/dump.json
  echo dump >&3
  dumps=$((dumps + 1))
  timeout 20 bash -c "until [ \$(grep -c '^{' '$work/dock.log') -ge $dumps ]; do sleep 0.05; done" || fail "no dump"
  grep '^{' "$work/dock.log" | sed -n "${dumps}p" >"$work/dump.json"
}
q() { python3 -c "import json,sys; d=json.load(open('$work/dump.json')); print($1)"; }
send() { printf '%s\n' "$@" >&3; }
# What arrives from outside (windows, the bus, entry files) takes its time on a
# loaded machine: the dock runs on, half a second at a time, until CONDITION
# holds in its dump or ten seconds have passed; the checks after it say what is wrong.
settle() {
  for _ in $(seq 20); do
    send "advance 0.5"
    dump
    [ "$(q "$1")" = "True" ] && return 0
  done
}

send "advance 0.5"
dump
[ "$(q "[a['id'] for a in d['applications']]")" = "['alpha', 'beta', 'noicon']" ] || fail "applications $(q "d['applications']")"
[ "$(q "d['applications'][0]['icon']")" = "$icons/48x48/apps/alpha.png" ] || fail "alpha's icon $(q "d['applications'][0]")"
[ "$(q "d['applications'][1]['icon']")" = "$icons/scalable/apps/beta.svg" ] || fail "beta's icon $(q "d['applications'][1]")"
[ "$(q "d['applications'][2]['icon']")" = "None" ] || fail "the entry without an icon has $(q "d['applications'][2]")"
[ "$(q "d['dock']['items']")" = "['alpha', 'beta', 'noicon']" ] || fail "items $(q "d['dock']['items']")"
[ "$(q "(d['dock']['isRotated'], d['dock']['vertical'], d['screen'])")" = "(True, False, {'orientation': 3, 'width': 1280.0, 'height': 800.0})" ] ||
  fail "the dock does not see a landscape screen: $(q "(d['dock']['isRotated'], d['dock']['vertical'], d['screen'])")"
[ "$(q "d['window']['type']")" = "_NET_WM_WINDOW_TYPE_DOCK" ] || fail "window $(q "d['window']")"
[ "$(q "d['window']['frame']")" = "[0, 704, 1280, 96]" ] || fail "frame $(q "d['window']['frame']")"
[ "$(q "d['window']['strut']")" = "[0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 1279]" ] || fail "strut $(q "d['window']['strut']")"
[ "$(q "d['window']['argb']")" = "False" ] || fail "ARGB without a compositor"
[ "$(workarea)" = "0,0,1280,704" ] || fail "the work area with the dock is $(workarea)"

# A tap launches alpha (centre item 0).
send "tap 0" "advance 1"
timeout 10 bash -c "until grep -qx alpha '$work/launched' 2>/dev/null; do sleep 0.1; done" || fail "the tap launched nothing"

# A window of class AlphaWindow makes alpha running; a tap then activates it.
python3 - "$work" <<'PY' &
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XDefaultRootWindow.restype = ctypes.c_ulong
root = x.XDefaultRootWindow(d)
x.XCreateSimpleWindow.restype = ctypes.c_ulong
w = x.XCreateSimpleWindow(d, ctypes.c_ulong(root), 100, 100, 200, 150, 0, 0, 0xffffff)
class Hint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]
x.XSetClassHint(d, ctypes.c_ulong(w), ctypes.byref(Hint(b"alpha-window", b"AlphaWindow")))
x.XStoreName(d, ctypes.c_ulong(w), b"Alpha window")
x.XMapWindow(d, ctypes.c_ulong(w))
x.XFlush(d)
open(sys.argv[1] + "/client.up", "w").close()
time.sleep(120)
PY
pids+=($!)
timeout 10 bash -c "until [ -e '$work/client.up' ]; do sleep 0.1; done" || fail "the fixture client did not start"
settle "d['running'] == ['alpha'] and d['host']['running'] == ['alpha']"
[ "$(q "d['running']")" = "['alpha']" ] || fail "running $(q "d['running']")"
[ "$(q "d['host']['running']")" = "['alpha']" ] || fail "the workspace heard $(q "d['host']['running']")"
xdotool search --name '^Alpha window$' >/dev/null || fail "no fixture window"
# Another window takes the focus; the tap brings the fixture's back.
xdotool windowactivate --sync "$(xdotool search --name '^Alpha window$' | head -1)" 2>/dev/null || true
send "tap 0" "advance 1"
dump
[ "$(grep -c . "$work/launched")" = 1 ] || fail "a running application was launched again: $(cat "$work/launched")"
active="$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')"
[ "$(printf '%d' "$active")" = "$(xdotool search --name '^Alpha window$' | head -1)" ] || fail "the fixture's window is not active ($active)"

# The running filter shows what the windows show running.
send "hold" "advance 0.5"
dump
[ "$(q "(d['dock']['label']['text'], d['dock']['items'])")" = "('R', ['alpha'])" ] ||
  fail "the running filter shows $(q "(d['dock']['label']['text'], d['dock']['items'])")"
send "hold" "advance 0.5"

# A badge through the launcher-entry signal, then cleared.
mkfifo "$work/badges"
"$sender" <"$work/badges" >"$work/sender.log" 2>&1 &
pids+=($!)
exec 4>"$work/badges"
echo "beta 3" >&4
settle "d['host']['badges'] == {'beta': 3}"
[ "$(q "d['host']['badges']")" = "{'beta': 3}" ] || fail "badge set: $(q "d['host']['badges']")"
echo "beta hide" >&4
settle "'beta' not in d['host']['badges']"
[ "$(q "d['host']['badges'].get('beta', 0)")" = "0" ] || fail "badge cleared: $(q "d['host']['badges']")"

# An entry added while running reaches the dock as an install, and removed as an uninstall.
entry gamma Gamma Icon=alpha
settle "'gamma' in d['host']['installed']"
[ "$(q "'gamma' in d['host']['installed']")" = "True" ] || fail "the added entry: $(q "d['host']['installed']")"
rm "$XDG_DATA_HOME/applications/beta.desktop"
settle "'beta' not in d['host']['installed']"
[ "$(q "'beta' in d['host']['installed']")" = "False" ] || fail "the removed entry stays: $(q "d['host']['installed']")"
[ "$(q "d['dock']['items']")" = "['alpha', 'noicon']" ] || fail "items after the removal $(q "d['dock']['items']")"
[ "$(q "d['settings']['enabledApps']")" = "['alpha', 'noicon']" ] || fail "enabledApps $(q "d['settings']['enabledApps']")"

# The carousel type follows the settings tool live.
"$defaults" --root "$root" write kListValue -string 7 --notify >/dev/null
settle "d['dock']['type'] == 7"
[ "$(q "d['dock']['type']")" = "7" ] || fail "the carousel type is $(q "d['dock']['type']")"

# A bad line stops the scenario with its number.
send "respring"
exec 3>&-
wait "${pids[1]}" && status=0 || status=$?
[ "$status" = 2 ] || fail "a line that does not run on the desktop gave status $status"
grep -q "line .*: respring does not run on the desktop" "$work/dock.err.log" || fail "no message for the bad line"

# The preferences list the desktop's applications (gamma added, beta removed), with icons.
settings_app="$(dirname "$dock")/orrery-settings"
printf 'boot\nopen\ntap Enabled Applications\nadvance 1\ndump\n' |
  "$settings_app" --root "$root" --headless --script - >"$work/settings.log" 2>&1 || fail "orrery-settings failed"
grep '^{' "$work/settings.log" | tail -1 >"$work/dump.json"
[ "$(q "[r['title'] for r in d['rows']]")" = "['Alpha', 'Plain', 'Gamma']" ] || fail "the editor lists $(q "[r['title'] for r in d['rows']]")"

# Interactive: a right click on the dock opens the preferences window.
"$dock" --root "$root" --scale 1 >"$work/interactive.log" 2>&1 &
pids+=($!)
wid="$(timeout 20 xdotool search --sync --classname 'orrery-desktop|Orrery' 2>/dev/null | head -1)" ||
  wid="$(timeout 20 xdotool search --sync --name '^Orrery$' | head -1)" || fail "no dock window"
xdotool mousemove 640 750 click 3
timeout 20 bash -c "until grep -q 'preferences opened' '$work/interactive.log'; do sleep 0.1; done" || fail "no preferences on a right click"
timeout 20 xdotool search --sync --name '^settings-sim' >/dev/null || fail "no preferences window"

# The preferences' Respring starts the dock again.
printf 'boot\nopen\ntap Respring\n' | "$settings_app" --root "$root" --headless --script - >"$work/respring.log" 2>&1 ||
  fail "orrery-settings could not respring"
timeout 20 bash -c "until [ \$(grep -c 'the dock is showing' '$work/interactive.log') -ge 2 ]; do sleep 0.1; done" ||
  fail "the dock did not start again after Respring"
grep -q "respring: starting again" "$work/interactive.log" || fail "no respring was said"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# Under a compositing manager the window has alpha: only the dock's own
# translucent background covers the desktop (the root's grey shows through it).
if command -v xcompmgr >/dev/null; then
  xcompmgr >"$work/xcompmgr.log" 2>&1 &
  pids+=($!)
  cm_owned() {  # the compositing manager's selection has an owner
    python3 -c '
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.restype = ctypes.c_ulong
sys.exit(0 if x.XGetSelectionOwner(d, ctypes.c_ulong(x.XInternAtom(d, b"_NET_WM_CM_S0", 0))) else 1)'
  }
  for _ in $(seq 100); do cm_owned && break; sleep 0.1; done
  printf 'advance 0.5\ndump\nadvance 2\n' | "$dock" --root "$root" --scale 1 --script - >"$work/argb.log" 2>&1 &
  pids+=($!)
  timeout 10 bash -c "until grep -q '^{' '$work/argb.log'; do sleep 0.1; done" || fail "no dump under the compositor"
  grep '^{' "$work/argb.log" | tail -1 >"$work/dump.json"
  [ "$(q "d['window']['argb']")" = "True" ] || fail "no ARGB window under a compositor: $(q "d['window']")"
  import -window root "$work/argb.png"
  red="$(convert "$work/argb.png" -crop 1x1+300+750 -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\).*/\1/p')"
  [ "$red" -gt 140 ] || fail "the dock is not drawn over the desktop with alpha (red $red)"
fi
echo "PASS"
