#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the simulator need.
# Idempotent: installs only what is missing; uses sudo when not root.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
  libplist-dev libplist++-dev libplist-utils libpixman-1-dev libcairo2-dev libpango1.0-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35 libsdl2-dev xvfb xauth x11-apps imagemagick xdotool
  libsystemd-dev dbus-daemon libgtest-dev libgmock-dev libbenchmark-dev locales python3
  nlohmann-json3-dev libturbojpeg0-dev fonts-noto-color-emoji libexpat1-dev
  libglib2.0-dev librsvg2-dev libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libstartup-notification0-dev
  openbox x11-utils libx11-dev libxrandr-dev xcompmgr
)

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
