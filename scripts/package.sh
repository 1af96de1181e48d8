#!/usr/bin/env bash
# Installs what is missing, builds ./build (configured as run.sh and test.sh
# configure it) and makes the Debian package orrery_VERSION_ARCH.deb in
# ./out/, then says how to install it.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "package.sh: $*"; }

bash scripts/setup.sh package
bash scripts/configure.sh build
cmake --build build
rm -f out/orrery_*.deb
cpack --config build/CPackConfig.cmake -B out/package >/dev/null
mv out/package/orrery_*.deb out/
rm -rf out/package
deb="$(ls out/orrery_*.deb)"
say "made $deb; install it with: sudo apt install ./$deb"
