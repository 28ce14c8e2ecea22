#!/usr/bin/env bash
# A picture of the browser build as a player sees it: serves build/web on 127.0.0.1, opens the
# page in headless Chromium (SwiftShader's WebGL 2), waits until the data file has loaded and the
# game has drawn for a while, and writes a PNG. A bare `chromium --headless --screenshot` takes
# its picture before the data file has loaded (a black page, or the loading bar).
#   tools/web-shot.sh OUT.png [SECONDS] [GAME ARGS...]   e.g. tools/web-shot.sh shot.png 3 --stage 6
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/web-shot.sh OUT.png [SECONDS] [GAME ARGS...]" >&2; exit 2; }
need() { echo "web-shot: $1; run $2 first" >&2; exit 2; }
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import selenium" 2>/dev/null || need "Debian's python3-selenium is missing" tools/web-deps.sh
command -v "${CHROMIUM:-chromium}" >/dev/null || need "chromium is missing" tools/web-deps.sh
command -v "${CHROMEDRIVER:-chromedriver}" >/dev/null || need "chromedriver is missing" tools/web-deps.sh
[ -f build/web/didozi.html ] || need "the page is not built (build/web/didozi.html)" "'tools/web-deps.sh && cmake --preset web && cmake --build --preset web'"
exec /usr/bin/python3 - "$@" <<'PY'
import os, sys, tempfile
sys.path.insert(0, "tools")
import test_web as w

out = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 3.0
args = " ".join(sys.argv[3:])
server, base = w.serve(w.WEB)
with tempfile.TemporaryDirectory() as profile:
    driver = w.browser(profile)
    try:
        driver.get(f"{base}/didozi.html?args={args}")
        w.wait_frames(driver, lambda s: s["frames"] >= seconds * w.FPS, 60 + seconds * 4)
        driver.save_screenshot(out)
    finally:
        driver.quit()
        server.shutdown()
print(f"web-shot: {out} after {seconds:g} s of play")
PY
