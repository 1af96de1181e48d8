# Sourced by the end-to-end scripts that run one scenario of both applications
# through the device runner ($runner): they skip without dbus-daemon or
# python3, work in "$work" (removed at exit), fail() showing the runner's
# output, and run_device_scenario runs the scenario on standard input on a
# fresh device root and a private session bus, its output in "$work/out".
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/out "$work"/err; do echo "--- $f:"; cat "$f"; done
  exit 1
}

run_device_scenario() {
  local status=0
  env -u DBUS_SESSION_BUS_ADDRESS timeout 100 "$runner" --root "$work/root" --script - >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -eq 0 ] || fail "orrery-device exited with status $status"
}
