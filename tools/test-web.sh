#!/usr/bin/env bash
# Plays the browser build (build/web) in headless Chromium: the first stage against the native
# game, the store over a reload, a touch, a browser without IndexedDB; a picture of the page
# into build/web/web.png (tools/update-docs puts it into docs/).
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
# What the test needs, each missing piece named with the command that brings it (exit 2).
need() { echo "test-web: $1; run $2 first (or tools/test-web.sh --build)" >&2; exit 2; }
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import selenium" 2>/dev/null || need "Debian's python3-selenium is missing" tools/web-deps.sh
command -v "${CHROMIUM:-chromium}" >/dev/null || need "chromium is missing" tools/web-deps.sh
command -v "${CHROMEDRIVER:-chromedriver}" >/dev/null || need "chromedriver is missing" tools/web-deps.sh
[ -f build/web/didozi.html ] || need "the page is not built (build/web/didozi.html)" "'cmake --preset web && cmake --build --preset web'"
exec /usr/bin/python3 tools/test_web.py "$@"
