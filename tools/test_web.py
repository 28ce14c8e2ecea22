#!/usr/bin/python3
"""Plays the browser build (build/web) in headless Chromium, driven through chromedriver.

1. A scripted run of the first stage (seed and taps as tools/test-arm64.sh plays them) in the
   page; its final state, read through the page's test hook, is compared with the native
   headless game's --dump of the same run (tools/compare-dumps.py).
2. The page reloaded: the gold and the stage the run saved are still there (IndexedDB).
3. A real touch on the canvas reaches the game.
4. A page whose browser has no IndexedDB (a private window) still plays, with a log line.
Also writes docs/web.png and prints the load time, the sizes and the frame times.

  tools/test-web.sh        (finds chromium and chromedriver on PATH, or $CHROMIUM/$CHROMEDRIVER)
"""
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "build", "web")
SECONDS = 14
FPS = 60


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def write_taps(path):
    # Start the stage, then hop on an uneven rhythm so the swarm meets gates, walls and falls.
    with open(path, "w") as f:
        t, i = 1.0, 0
        while t < 13.5:
            f.write(json.dumps({"t": round(t, 3), "tap": [540, 1200]}) + "\n")
            t += (0.35, 0.6, 0.45)[i % 3]
            i += 1


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)  # a free port
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"


def browser(profile, block_store=False):
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("CHROMIUM") or shutil.which("chromium") or fail("no chromium")
    for flag in ("--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=540,960",
                 "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver_path = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or fail("no chromedriver")
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    # The page as a phone-sized screen shows it (the window's own frame takes part of its size).
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 540, "height": 960, "deviceScaleFactor": 1, "mobile": False})
    if block_store:
        # What a private window of some browsers gives a page: no IndexedDB at all.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {get: function () { return undefined; }});"})
    return driver


def hook(driver, name):
    text = driver.execute_script(
        f"return (window.Module && Module.didoziReady) ? UTF8ToString(Module._{name}()) : null;")
    return json.loads(text) if text else None


def wait_frames(driver, until, timeout):
    end = time.time() + timeout
    stats = None
    while time.time() < end:
        stats = hook(driver, "didozi_frame_stats")
        if stats and until(stats):
            return stats
        time.sleep(0.2)
    fail(f"the page did not get there in {timeout} s (frames: {stats})")


def find(node, pred):
    """Every object of a dump (depth first) for which pred holds."""
    out = []
    stack = [node]
    while stack:
        n = stack.pop()
        if isinstance(n, dict):
            if pred(n):
                out.append(n)
            stack.extend(n.values())
        elif isinstance(n, list):
            stack.extend(n)
    return out


def saved(dump, key):
    """A PlayerPrefs value as the game's manager shows it in the dump."""
    hits = find(dump, lambda n: n.get("type") == "GameManager")
    if not hits:
        fail("no GameManager in the page's state")
    return hits[0].get("fields", {}).get(key)


def native_run(work, taps):
    native = os.environ.get("DIDOZI_NATIVE_APP")
    if not native:
        for p in ("asan", "release", "play"):
            cand = os.path.join(ROOT, "build", p, "app", "didozi")
            if os.access(cand, os.X_OK):
                native = cand
                break
    if not native:
        fail("no native game: build the asan or release preset first (or set DIDOZI_NATIVE_APP)")
    dump = os.path.join(work, "native.json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([native, "--headless", "--stage", "1", "--seed", "7", "--seconds", str(SECONDS),
                    "--input", taps, "--prefs", os.path.join(work, "native.db"), "--dump", dump,
                    "--log", os.path.join(work, "native.log")], check=True, env=env)
    return dump


def main():
    page = os.path.join(WEB, "didozi.html")
    for f in ("didozi.html", "didozi.js", "didozi.wasm", "didozi.data"):
        if not os.path.exists(os.path.join(WEB, f)):
            fail(f"no build/web/{f}: run tools/web-deps.sh && cmake --preset web && cmake --build --preset web")
    wasm_mb = os.path.getsize(os.path.join(WEB, "didozi.wasm")) / 1e6
    data_mb = os.path.getsize(os.path.join(WEB, "didozi.data")) / 1e6
    print(f"sizes: wasm {wasm_mb:.2f} MB, data {data_mb:.2f} MB")
    if wasm_mb > 8 or data_mb > 20:
        fail("the page is over its size budget (wasm 8 MB, data 20 MB)")

    work = tempfile.mkdtemp(prefix="didozi-web-")
    # The taps are served beside the page (build/ is not part of the tree).
    taps = os.path.join(WEB, "test-taps.jsonl")
    write_taps(taps)
    server, base = serve(WEB)
    profile = os.path.join(work, "profile")
    driver = None
    try:
        native_dump = native_run(work, taps)

        print("== scripted first stage in the page")
        driver = browser(profile)
        args = f"--stage 1 --seed 7 --seconds {SECONDS} --input /run/test-taps.jsonl"
        driver.get(f"{base}/didozi.html?args={args}&file=test-taps.jsonl")
        wait_frames(driver, lambda s: s["frames"] > 0, 30)
        first = driver.execute_script("return Module.didoziFirstFrame || null;")
        # Halfway through: the swarm on the track, for the README.
        wait_frames(driver, lambda s: s["frames"] >= SECONDS * FPS // 2, 120)
        os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
        driver.save_screenshot(os.path.join(ROOT, "docs", "web.png"))
        stats = wait_frames(driver, lambda s: s["ended"], 240)
        page_dump = os.path.join(work, "page.json")
        with open(page_dump, "w") as f:
            json.dump(hook(driver, "didozi_dump"), f, indent=1)
        print(f"page to first frame: {first:.0f} ms; frames {stats['frames']}, "
              f"frame median {stats['medianMs']:.2f} ms, slowest {stats['maxMs']:.1f} ms")
        compare = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "compare-dumps.py"),
                                  native_dump, page_dump])
        if compare.returncode != 0:
            fail("the page's run ended in another state than the native game's")
        with open(page_dump) as f:
            end = json.load(f)
        gold, stage = saved(end, "Gold"), saved(end, "Stage")
        # The last write-back to IndexedDB must be done before the page goes.
        driver.execute_script("Module.didoziSyncStore();")
        time.sleep(1)
        if first is None or first > 2000:
            print(f"warning: page to first frame {first} ms is over the 2 s budget")

        print("== reloaded: the store survived")
        driver.get(f"{base}/didozi.html")
        wait_frames(driver, lambda s: s["frames"] > 30, 30)
        again = hook(driver, "didozi_dump")
        if (saved(again, "Gold"), saved(again, "Stage")) != (gold, stage):
            fail(f"after a reload gold/stage are {saved(again, 'Gold')}/{saved(again, 'Stage')}, "
                 f"saved were {gold}/{stage}")
        print(f"gold {gold} and stage {stage} survived the reload")

        print("== a real touch on the canvas")
        before = hook(driver, "didozi_dump")
        rect = driver.execute_script("var r = Module.canvas.getBoundingClientRect();"
                                     "return [r.left + r.width / 2, r.top + r.height * 0.6];")
        for kind in ("touchStart", "touchEnd"):
            points = [] if kind == "touchEnd" else [{"x": rect[0], "y": rect[1], "id": 1}]
            driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            time.sleep(0.1)
        time.sleep(1)
        after = hook(driver, "didozi_dump")
        if saved(after, "GameState") == saved(before, "GameState"):
            fail(f"a touch left the game in state {saved(after, 'GameState')}")
        print(f"a touch moved the game from {saved(before, 'GameState')} to {saved(after, 'GameState')}")
        driver.quit()
        driver = None

        print("== a browser without IndexedDB")
        driver = browser(os.path.join(work, "private"), block_store=True)
        driver.get(f"{base}/didozi.html")
        wait_frames(driver, lambda s: s["frames"] > 30, 30)
        lines = [e["message"] for e in driver.get_log("browser")]
        if not any("keeps no storage" in line for line in lines):
            fail("no log line about the missing storage:\n" + "\n".join(lines))
        print("plays without IndexedDB and says so in the log")
        print("web tests passed")
    finally:
        if driver:
            driver.quit()
        server.shutdown()
        os.remove(taps)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
