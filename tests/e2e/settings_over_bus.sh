#!/usr/bin/env bash
# Two processes on a private session bus: the settings tool changes the
# carousel type and the portrait spacing with --notify while the simulator
# runs headless; the simulator's dock follows.
#   settings_over_bus.sh SIMULATOR SETTINGS_TOOL
set -euo pipefail
sim="$1"
tool="$2"
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

if [ -z "${ORRERY_E2E_ON_BUS:-}" ]; then
  ORRERY_E2E_ON_BUS=1 exec timeout 90 dbus-run-session -- bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- simulator output:"; cat "$work/out" "$work/err" || true; exit 1; }

mkdir -p "$work/root/var/mobile/Library"
touch "$work/root/var/mobile/Library/OrreryFirstRun"
mkfifo "$work/script"
"$sim" --headless --root "$work/root" --script - <"$work/script" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/script"

# The first dump line means the home screen and its dock are up and subscribed.
echo boot >&3
echo dump >&3
timeout 20 bash -c "until [ \$(wc -l <'$work/out') -ge 1 ]; do sleep 0.05; done" || fail "the simulator did not boot"

"$tool" --root "$work/root" write kListValue -string 7 --notify || fail "orrery-defaults could not write kListValue"
"$tool" --root "$work/root" write iconSpacing-portrait -float 2.5 --notify || fail "orrery-defaults could not write the spacing"

echo "wait-for OrreryCarouselChangeNotification 20" >&3
echo "wait-for OrreryDockChangedNotification 20" >&3
echo dump >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the simulator exited with status $status"

python3 - "$work/out" <<'PY' || fail "the dock did not follow the settings"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
before, after = json.loads(lines[0])["dock"], json.loads(lines[-1])["dock"]
print(f"type {before['type']} -> {after['type']}, iconSpacingV {before['iconSpacingV']} -> {after['iconSpacingV']}")
assert before["type"] != 7 and before["iconSpacingV"] != 2.5, "the settings were already in force"
assert after["type"] == 7, "the carousel type is not the new one"
assert after["iconSpacingV"] == 2.5, "the cached portrait spacing is not the new one"
PY
echo "PASS"
