#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the fuzz targets (clang) and runs each for a fixed number of runs.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
# A failed test gets one more try (a timing-bound test on a loaded machine); a leak or a failed
# check that repeats still fails the run.
ctest --preset asan --repeat until-pass:2 "$@"
# The fuzz targets: a small clang build of the readers alone, each run a fixed number of times
# (a run of chosen tests, ./test.sh -R ..., skips them).
if [ $# -eq 0 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz
fi
