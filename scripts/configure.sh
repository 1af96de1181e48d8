#!/usr/bin/env bash
# Configures a build folder the one way scripts/run.sh and scripts/test.sh
# share, so that running one after the other rebuilds nothing: Ninja,
# RelWithDebInfo, warnings as errors. Further arguments go to cmake (the
# sanitized and fuzzing builds add theirs).
#   configure.sh BUILD_DIR [CMAKE_ARG...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
shift
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
