#!/usr/bin/env bash
# Runs the programs of the package unpacked in WORK/root, as a user would
# after installing it: each one's --version and --help, a scenario of the
# device runner (with both simulators and the dock library it loads), the
# settings tool on the same device root, the bash completions, and the
# desktop host under a private X server when the package has it. Started by
# package_test.sh with the build tree hidden and an empty environment.
#   run_unpacked.sh WORK VERSION
set -euo pipefail
work="$1"
version="$2"
root="$work/root"
bin="$root/usr/bin"
mkdir -p "$HOME"
fail() {
  echo "FAIL: $*"
  exit 1
}

for program in "$bin"/*; do
  name="$(basename "$program")"
  got="$("$name" --version)" || fail "$name --version failed"
  [ "$got" = "$name $version" ] || fail "$name --version printed '$got'"
  "$name" --help >"$work/help" || fail "$name --help failed"
  head -n 1 "$work/help" | grep -qi "^usage: $name " || fail "$name --help starts '$(head -n 1 "$work/help")'"
done

# Both simulators, started by the runner from beside it, the dock library
# and the settings bundle: every library of the project comes from the package.
device="$work/device"
printf '%s\n' 'settings: boot' 'settings: create-marker' 'home: boot' 'settings: open' \
  'settings: tap Carousel Settings' 'settings: switch Dock Wraps? off' 'home: dump' \
  "home: snapshot $work/dock.png" >"$work/scenario"
LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" orrery-device --root "$device" --script "$work/scenario" \
  >"$work/runner.out" 2>"$work/runner.err" || {
  cat "$work/runner.err"
  fail "the device runner failed"
}
grep -q '^home: .*"inDock":true' "$work/runner.out" || fail "no carousel in the dock: $(head -c 400 "$work/runner.out")"
grep -q '^home: .*"wraps":false' "$work/runner.out" || fail "the dock did not follow the settings page"
[ "$(head -c 8 "$work/dock.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG snapshot"
cat "$work"/ld.* >"$work/ld.all"
grep -q "calling init: $root/usr/lib/.*/orrery/libOrrery.so\$" "$work/ld.all" || fail "the dock library was not loaded from the package"
for library in liborrery-foundation liborrery-runtime liborrery-ui liborrery-render; do
  grep -qE "calling init: $root/usr/(bin/\.\./)?lib/[^/]+/orrery/$library\.so\.0\$" "$work/ld.all" || fail "$library was not loaded from the package"
done
outside="$(grep -oE 'calling init: .*([Oo]rrery[^/]*\.so[.0-9]*)$' "$work/ld.all" | grep -v "calling init: $work/" || true)"
[ -z "$outside" ] || fail "libraries of the project loaded from elsewhere: $outside"
[ "$(orrery-defaults --root "$device" read wraps)" = false ] || fail "orrery-defaults does not read what the settings page wrote"

# The bash completions, as bash-completion loads them.
. /usr/share/bash-completion/bash_completion
. "$root/usr/share/bash-completion/completions/orrery-defaults"
. "$root/usr/share/bash-completion/completions/springboard-sim"
# The candidates for the last of the words (an empty last word: after a space).
candidates() {
  local function="$1"
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
# function | words | the candidates, in order | or a few of them, each a whole word
while IFS='|' read -r function words exact some; do
  read -ra list <<<"$words"
  [[ $words == *' ' ]] && list+=('')
  got="$(candidates "$function" "${list[@]}")"
  if [ -n "$exact" ]; then
    [ "$got" = "$exact" ] || fail "completing '$words' offers '$got', not '$exact'"
  fi
  for word in $some; do
    [[ " $got " == *" $word "* ]] || fail "completing '$words' does not offer $word: '$got'"
  done
done <<CASES
_orrery_defaults|orrery-defaults wr|write|
_orrery_defaults|orrery-defaults --root $device de|delete describe|
_orrery_defaults|orrery-defaults --root=$device read kLis|kListValue|
_orrery_defaults|orrery-defaults describe scrollAn|scrollAnimation|
_orrery_defaults|orrery-defaults write kListValue -in|-int -int-array -integer|
_orrery_defaults|orrery-defaults write kListValue -string ||0 7 10 --force --notify
_orrery_defaults|orrery-defaults write wraps -bool ||true false yes no --notify
_orrery_defaults|orrery-defaults delete wraps ||--notify
_orrery_program|springboard-sim --he|--headless --help|
_orrery_program|settings-sim --b|--bundle|
_orrery_program|orrery-device --||--root --script --no-dock --settings-sim --version
CASES
got="$(candidates _orrery_program orrery-device --he)"
[ "$got" = --help ] || fail "orrery-device offers '$got' for --he (it has no --headless)"

# The desktop host shows the applications of the XDG data folders it is given.
if [ -x "$bin/orrery-desktop" ]; then
  mkdir -p "$work/xdg/applications"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Fixture' "Exec=touch $work/launched" \
    >"$work/xdg/applications/org.orrery.Fixture.desktop"
  printf '%s\n' 'advance 0.5' 'dump' >"$work/desktop.scenario"
  XDG_DATA_DIRS="$work/xdg" XDG_DATA_HOME="$work/xdg-home" dbus-run-session -- \
    bash "$work/in-x-server.sh" 1280x800x24 orrery-desktop --root "$work/desktop-root" --script "$work/desktop.scenario" \
    >"$work/desktop.out" 2>"$work/desktop.err" || {
    cat "$work/desktop.err"
    fail "orrery-desktop --script failed"
  }
  grep -q '"id":"org.orrery.Fixture"' "$work/desktop.out" || fail "orrery-desktop lacks the fixture: $(head -c 400 "$work/desktop.out")"
fi
echo "the package runs unpacked on its own"
