#!/usr/bin/env bash
# orrery-desktop's figures, measured under Xvfb with openbox on a private bus:
# 200 desktop entries (30 in the carousel) with icons from a fixture theme
# that inherits the machine's full Adwaita and hicolor themes. It prints the
# time from start to the first frame (best of RUNS starts), then, once the
# dock has settled, over SECONDS: the share of one core, the frames drawn, and
# the resident set. Measured, not asserted.
#   desktop_figures.sh ORRERY_DESKTOP ORRERY_DEFAULTS [SECONDS] [RUNS]
set -euo pipefail
dock="$1"
defaults="$2"
seconds="${3:-10}"
runs="${4:-5}"
for tool in Xvfb openbox xprop convert dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "desktop_figures.sh: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
if [ -z "${ORRERY_FIGURES_INSIDE_X:-}" ]; then
  ORRERY_FIGURES_INSIDE_X=1 exec dbus-run-session -- \
    bash "$(dirname "$0")/../../scripts/in-x-server.sh" 1920x1080x24 bash "$0" "$@"
fi

source "$(dirname "$0")/../../tests/desktop/host/desktop_session.sh"

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/system" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$XDG_DATA_DIRS/icons" "$XDG_CONFIG_HOME/gtk-3.0"
# The machine's themes as the system's, a user theme inheriting Adwaita.
ln -s /usr/share/icons/Adwaita /usr/share/icons/hicolor "$XDG_DATA_DIRS/icons/"
printf '[Settings]\ngtk-icon-theme-name=Fixture\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
theme="$XDG_DATA_HOME/icons/Fixture"
mkdir -p "$theme/48x48/apps" "$theme/128x128/apps" "$theme/scalable/apps"
printf '[Icon Theme]\nName=Fixture\nInherits=Adwaita\nDirectories=48x48/apps,128x128/apps,scalable/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n\n[128x128/apps]\nSize=128\nType=Fixed\n\n[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n' >"$theme/index.theme"
convert -size 48x48 xc:'#3366cc' "$work/48.png"
convert -size 128x128 xc:'#3366cc' "$work/128.png"
echo '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><circle cx="8" cy="8" r="7" fill="#3a6"/></svg>' >"$work/icon.svg"
mapfile -t adwaita < <(find /usr/share/icons/Adwaita -name '*.png' | sed 's|.*/||; s|\.png$||' | sort -u | awk 'NR <= 100')
enabled=()
for i in $(seq 0 199); do
  id="org.example.App$i"
  case $((i % 3)) in
    0) cp "$work/48.png" "$theme/48x48/apps/$id.png"; cp "$work/128.png" "$theme/128x128/apps/$id.png"; icon="$id" ;;
    1) cp "$work/icon.svg" "$theme/scalable/apps/$id.svg"; icon="$id" ;;
    2) icon="${adwaita[$((i % ${#adwaita[@]}))]}" ;;  # from the inherited theme
  esac
  printf '[Desktop Entry]\nType=Application\nName=Application %s\nExec=/bin/true\nIcon=%s\n' "$i" "$icon" \
    >"$XDG_DATA_HOME/applications/$id.desktop"
  [ "$i" -lt 30 ] && enabled+=("$id")
done
root="$work/root"
"$defaults" --root "$root" write enabledApps -array "${enabled[@]}" >/dev/null
mkdir -p "$root/var/mobile/Library" && touch "$root/var/mobile/Library/OrreryFirstRun"

best=""
for run in $(seq "$runs"); do
  "$dock" --root "$root" >"$work/start.log" 2>&1 &
  p=$!
  timeout 20 bash -c "until grep -q 'the dock is showing' '$work/start.log'; do sleep 0.02; done" || {
    echo "desktop_figures.sh: the dock never showed"; cat "$work/start.log"; exit 1; }
  ms="$(sed -n 's/.*showing (\([0-9]*\) ms after start).*/\1/p' "$work/start.log")"
  [ -z "$best" ] || [ "$ms" -lt "$best" ] && best="$ms"
  kill "$p"; wait "$p" 2>/dev/null || true
done
echo "start to the first frame: $best ms (best of $runs, 200 entries, Adwaita and hicolor inherited)"

"$dock" --root "$root" >"$work/log" 2>&1 &
pid=$!
pids+=($pid)
timeout 20 bash -c "until grep -q 'the dock is showing' '$work/log'; do sleep 0.05; done"
frames() {
  local before
  before="$(grep -c 'frames drawn' "$work/log" || true)"
  kill -USR1 "$pid"
  timeout 5 bash -c "until [ \$(grep -c 'frames drawn' '$work/log') -gt $before ]; do sleep 0.05; done"
  grep 'frames drawn' "$work/log" | tail -1 | awk '{print $2}'
}
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 3
f0="$(frames)"
for _ in $(seq 30); do sleep 0.5; f="$(frames)"; [ "$f" = "$f0" ] && break; f0="$f"; done
t0="$(ticks)"; start="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"; end="$(date +%s.%N)"
f1="$(frames)"
hz="$(getconf CLK_TCK)"
rss="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
awk -v t="$((t1 - t0))" -v hz="$hz" -v s0="$start" -v s1="$end" -v f="$((f1 - f0))" -v rss="$rss" -v secs="$seconds" \
  'BEGIN { printf "idle over %ss: %.2f%% of a core, %d frames drawn; resident %.1f MB (30 applications)\n", secs, 100 * t / hz / (s1 - s0), f, rss / 1024 }'
