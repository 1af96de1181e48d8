#!/usr/bin/env bash
# The headless tour of run.sh shows what each shot's name says: the first-run
# settings page on a device without the first-run marker (so not the same
# picture as the root page later), and each tutorial panel after its entrance
# (title and description fully shown, none mid-fade or mid-slide).
#   tour_test.sh TOUR_SCRIPT RUNNER
set -euo pipefail
tour="$1"
runner="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

bash "$tour" "$runner" "$work/tour" >"$work/err" 2>&1 || {
  cat "$work/err"
  fail "the tour failed"
}
shots=("$work"/tour/*.png)
[ "${#shots[@]}" -eq 19 ] || fail "the tour took ${#shots[@]} snapshots, not 19"
if cmp -s "$work/tour/02-settings-first-run.png" "$work/tour/04-settings-root.png"; then
  fail "the first-run shot is the root page's"
fi

# The settings dumps of the tour, in order: the first-run page, then the
# three tutorial panels.
python3 - "$work/tour/tour.log" <<'PYTHON'
import json, sys
dumps = [json.loads(line[len("settings: "):]) for line in open(sys.argv[1]) if line.startswith("settings: ")]
if len(dumps) != 4:
    sys.exit(f"FAIL: {len(dumps)} settings dumps in the tour's log, not 4")
if dumps[0]["marker"] is not False:
    sys.exit("FAIL: the first-run shot was taken on a device that has the first-run marker")
for number, dump in enumerate(dumps[1:], start=1):
    panel = dump.get("tutorial")
    if not panel:
        sys.exit(f"FAIL: no tutorial panel at tutorial shot {number}")
    for part in ("title", "description"):
        if panel[part]["alpha"] != 1.0:
            sys.exit(f"FAIL: tutorial shot {number} was taken mid-entrance: its {part} at alpha {panel[part]['alpha']}")
frames = {json.dumps(dump["tutorial"]["title"]["frame"]) for dump in dumps[1:]}
if len(frames) != 1:
    sys.exit(f"FAIL: the tutorial titles are not all at rest: {sorted(frames)}")
PYTHON
echo "the tour's shots are settled"
