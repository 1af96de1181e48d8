#!/usr/bin/env bash
# Sets up, builds and runs every test:
#   1. gcc: every test (ctest: unit, scenario, golden and end-to-end);
#   2. clang with AddressSanitizer and UndefinedBehaviorSanitizer: the unit
#      and scenario tests, failing on any report, in any process they start;
#   3. each fuzz target briefly with a fixed seed (clang, libFuzzer).
# Both compilers build with warnings as errors. ORRERY_JOBS sets the
# parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

jobs=${ORRERY_JOBS:-$(nproc)}
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
phase() { echo "== $* ($(date -u +%T))"; }
# Sanitized builds run tools of their own while they build (the bundle's artwork).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"

phase "gcc build, every test"
bash scripts/configure.sh build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

phase "clang build with ASan and UBSan, unit and scenario tests"
bash scripts/configure.sh build-sanitize "${clang[@]}" -DORRERY_SANITIZE=ON -DORRERY_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
# Reports go to files, so that one from a process a test starts (and whose
# failure it may expect) is not lost; any report fails the run.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
status=0
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 300 -L 'unit|scenario' || status=$?
unset ASAN_OPTIONS UBSAN_OPTIONS
if grep -l -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$reports"/* 2>/dev/null; then
  grep -h -A 30 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$reports"/* >&2
  echo "sanitizer reports above" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"

phase "fuzz targets"
bash scripts/configure.sh build-fuzz "${clang[@]}" -DORRERY_FUZZ=ON -DORRERY_BENCH=OFF
fuzzers=$(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p')
[ -n "$fuzzers" ] || { echo "no fuzz targets found" >&2; exit 1; }
cmake --build build-fuzz -j "$jobs" --target $fuzzers
for f in $fuzzers; do
  echo "== fuzzing $f for 5 s"
  bin=$(find build-fuzz -type f -name "$f" -perm -u+x | head -n 1)
  "$bin" -seed=1 -max_total_time=5 -print_final_stats=0 2>&1 | tail -n 2
done
phase "all tests passed"
