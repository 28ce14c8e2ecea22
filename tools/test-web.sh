#!/usr/bin/env bash
# Plays the browser build (build/web) in headless Chromium: the first stage against the native
# game, the store over a reload, a touch, a browser without IndexedDB; writes docs/web.png.
#   tools/test-web.sh           the page as built
#   tools/test-web.sh --build   first tools/web-deps.sh and the web preset (CI)
# Runs under Debian's python (where python3-selenium lives), not whatever python3 is on PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--build" ]; then
  shift
  tools/web-deps.sh
  cmake --preset web >/dev/null
  cmake --build --preset web
fi
exec /usr/bin/python3 tools/test_web.py "$@"
