#!/usr/bin/env bash
# Installs the Debian packages that are missing: `setup.sh run` what building
# and running the simulated device needs (scripts/run.sh), `setup.sh package`
# that and what making the Debian package needs (scripts/package.sh),
# `setup.sh test` (the default) all that and what the tests, the sanitized and
# fuzzing builds and the benchmarks need (scripts/test.sh). Idempotent; uses
# sudo when not root. One package a line.
set -euo pipefail
set_name="${1:-test}"

run_packages=(
  g++
  cmake
  ninja-build
  pkg-config
  libplist-dev
  libplist++-dev
  libpixman-1-dev
  libcairo2-dev
  libpango1.0-dev
  fonts-dejavu-core
  fonts-dejavu-extra
  fonts-urw-base35
  fonts-noto-color-emoji
  libsdl2-dev
  libsystemd-dev
  dbus-daemon
  nlohmann-json3-dev
  libturbojpeg0-dev
  libglib2.0-dev
  librsvg2-dev
  libxcb1-dev
  libxcb-ewmh-dev
  libxcb-icccm4-dev
  libstartup-notification0-dev
  libexpat1-dev
  libx11-dev
  libxrandr-dev
)
package_packages=(
  dpkg-dev
  help2man
)
test_packages=(
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libplist-utils
  locales
  xvfb
  x11-apps
  imagemagick
  xdotool
  python3
  lintian
  bash-completion
  openbox
  x11-utils
  xcompmgr
)

case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
