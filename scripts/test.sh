#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and scenario tests (ctest),
# then each fuzz target briefly with a fixed seed (clang build).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORRERY_FUZZ=ON -DORRERY_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fuzzers=$(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p')
[ -n "$fuzzers" ] || { echo "no fuzz targets found" >&2; exit 1; }
cmake --build build-fuzz -j "$jobs" --target $fuzzers
for f in $fuzzers; do
  echo "== fuzzing $f for 5 s"
  bin=$(find build-fuzz -type f -name "$f" -perm -u+x | head -n 1)
  "$bin" -seed=1 -max_total_time=5 -print_final_stats=0 2>&1 | tail -n 2
done
echo "all tests passed"
