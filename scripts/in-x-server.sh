#!/usr/bin/env bash
# Runs a command under a private X server (Xvfb) once the server answers.
# The server picks a free display number itself (-displayfd), so tests that
# start servers at the same moment never share one.
#   in-x-server.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
set -euo pipefail
screen="$1"
shift
command -v Xvfb >/dev/null || { echo "in-x-server.sh: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 77; }
work="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT HUP
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && grep -q '^[0-9][0-9]*$' "$work/display" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
  echo "in-x-server.sh: the X server did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
