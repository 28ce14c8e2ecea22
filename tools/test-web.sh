#!/usr/bin/env bash
# Plays the browser build (build/web, from tools/web-deps.sh and the web preset) in headless
# Chromium: the first stage against the native game, the store over a reload, a touch, a browser
# without IndexedDB; writes docs/web.png. Debian's python (where python3-selenium lives), not
# whatever python3 comes first on PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 tools/test_web.py "$@"
