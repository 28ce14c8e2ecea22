#!/usr/bin/env bash
# Builds the release game (the game alone: tests build in the asan preset, benchmarks in the
# bench preset) and starts it; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset play
exec ./build/release/app/didozi "$@"
