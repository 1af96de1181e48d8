#!/usr/bin/env bash
# The simulator's window left alone under Xvfb, past its first run with eight
# applications in the carousel: after SETTLE seconds it measures, over SECONDS more, the share
# of one core the home-screen process uses and the frames it draws, then its
# resident set. Counting frames, not timing them, is what shows that an idle
# screen draws nothing.
#   idle_window.sh SIMULATOR [SETTLE] [SECONDS]
set -euo pipefail
sim="$1"
settle="${2:-3}"
seconds="${3:-10}"
command -v Xvfb >/dev/null || { echo "idle_window.sh: Xvfb is not installed (scripts/setup.sh installs it)"; exit 77; }
if [ -z "${ORRERY_IDLE_INSIDE_X:-}" ]; then
  ORRERY_IDLE_INSIDE_X=1 exec bash "$(dirname "$0")/../../scripts/in-x-server.sh" 800x1000x24 bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$sim" --headless --root "$work/root" --script - >/dev/null 2>&1 <<'SCENARIO'
boot
alert Dismiss
respring
write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.mobilesafari com.apple.Music com.apple.MobileSMS com.apple.mobilecal com.apple.camera com.apple.Maps
SCENARIO
"$sim" --root "$work/root" >"$work/log" 2>&1 &
pid=$!
timeout 20 bash -c "until grep -q 'showing in a window' '$work/log'; do sleep 0.1; done" || {
  echo "idle_window.sh: the window never showed"; cat "$work/log"; exit 1; }
home="$(pgrep -P "$pid" | head -1)"  # each life of the home screen is a child of the supervisor

ticks() { awk '{print $14 + $15}' "/proc/$home/stat"; }
frames() {  # asks the window for its frame count and waits for the answer
  local before
  before="$(grep -cE 'frames? drawn' "$work/log" || true)"
  kill -USR1 "$home"
  timeout 5 bash -c "until [ \$(grep -cE 'frames? drawn' '$work/log') -gt $before ]; do sleep 0.05; done"
  grep -E 'frames? drawn' "$work/log" | tail -1 | awk '{print $2}'
}

# Settled: at least SETTLE seconds, then until half a second passes without a
# frame (a loaded machine may still be playing the dock's entrance).
sleep "$settle"
f0="$(frames)"
for _ in $(seq 30); do
  sleep 0.5
  f="$(frames)"
  [ "$f" = "$f0" ] && break
  f0="$f"
done
t0="$(ticks)"
start="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"
end="$(date +%s.%N)"
f1="$(frames)"
hz="$(getconf CLK_TCK)"
awk -v t="$((t1 - t0))" -v hz="$hz" -v s0="$start" -v s1="$end" -v f="$((f1 - f0))" 'BEGIN {
  printf "idle for %.1f s: %.2f%% of a core, %d frames drawn (%.1f per second)\n", s1 - s0, 100 * t / hz / (s1 - s0), f, f / (s1 - s0) }'
grep -E '^(VmRSS|VmHWM|Threads)' "/proc/$home/status" | tr -s '\t ' ' '
