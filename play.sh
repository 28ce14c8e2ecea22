#!/usr/bin/env bash
# Builds the release game and starts it; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/didozi "$@"
