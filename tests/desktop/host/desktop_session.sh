# Sourced by the desktop host's scripts once they run inside their private X
# server and bus: a scratch folder $work, the processes in $pids ended and the
# folder removed at exit, and openbox running (with the machine's own
# configuration and themes) until the work area is set. The caller then points
# the XDG variables into $work.
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_WORKAREA 2>/dev/null | grep -q CARDINAL && break; sleep 0.1; done
