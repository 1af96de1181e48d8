#!/usr/bin/env bash
# Runs a command under a private X server (Xvfb) once the server answers. A
# server that never answers (its display number taken at the same moment by
# another test's) is tried again on another number, up to three times.
#   in-x-server.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
set -euo pipefail
screen="$1"
shift
if [ -n "${ORRERY_X_SERVER_STARTED:-}" ]; then
  unset ORRERY_X_SERVER_STARTED
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && exec "$@"
    sleep 0.1
  done
  exit 75
fi
for _ in 1 2 3; do
  status=0
  ORRERY_X_SERVER_STARTED=1 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 $screen" bash "$0" "$screen" "$@" ||
    status=$?
  [ "$status" -eq 75 ] || exit "$status"
done
echo "in-x-server.sh: no X server answered in three tries" >&2
exit 1
