#!/usr/bin/python3
"""Plays the browser build (build/web) in headless Chromium, driven through chromedriver.

1. A scripted run of the first stage (seed and taps as tools/test-arm64.sh plays them) in the
   page; its final state, read through the page's test hook, is compared with the native
   headless game's --dump of the same run (tools/compare-dumps.py).
2. The page reloaded: the gold and the stage the run saved are still there (IndexedDB).
3. A real touch on the canvas reaches the game.
4. A page whose browser has no IndexedDB (a private window) still plays, with a log line.
Also writes a picture of the page ($DIDOZI_WEB_SHOT, else build/web/web.png) and prints the load time, the sizes and the frame times.

  tools/test-web.sh        (finds chromium and chromedriver on PATH, or $CHROMIUM/$CHROMEDRIVER)
"""
import base64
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
AUTOPLAY_SECONDS = 20  # the autoplayer passes the first stage at about 16 s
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


def screen(driver, width, height):
    """The page's viewport; the canvas, and so the game's screen, follow it."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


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
    # A phone-sized page (the window's own frame would take part of the window's size).
    screen(driver, 540, 960)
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
        # A release build first: its frame time is the one to compare the page's with.
        for p in ("release", "play", "asan"):
            cand = os.path.join(ROOT, "build", p, "app", "didozi")
            if os.access(cand, os.X_OK):
                native = cand
                break
    if not native:
        fail("no native game: build the asan or release preset first (or set DIDOZI_NATIVE_APP)")
    dump = os.path.join(work, "native.json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    walls = []
    for seconds in (SECONDS, 1 / FPS):
        db = os.path.join(work, "native.db")
        if os.path.exists(db):
            os.remove(db)
        start = time.perf_counter()
        subprocess.run([native, "--headless", "--stage", "1", "--seed", "7", "--seconds", str(seconds),
                        "--input", taps, "--prefs", db, "--dump", dump if seconds == SECONDS else os.devnull,
                        "--log", os.path.join(work, "native.log")], check=True, env=env)
        walls.append(time.perf_counter() - start)
    # The frames alone: the whole run less a run of one frame (start-up and loading).
    per_frame = (walls[0] - walls[1]) / (SECONDS * FPS - 1) * 1000
    # Only a build without the sanitizers is a measure to hold the page's frames against: a
    # sanitizer build's frames cost several times a release's, and made the page look faster.
    sanitized = "/asan/" in native or "/clang/" in native or os.environ.get("DIDOZI_NATIVE_SANITIZED") == "1"
    note = " (a sanitizer build: not a measure for the page's frames)" if sanitized else ""
    print(f"native headless ({os.path.relpath(native, ROOT)}): {per_frame:.2f} ms a frame on average{note}")
    return dump, (None if sanitized else per_frame)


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
        native_dump, native_frame = native_run(work, taps)

        print("== scripted first stage in the page")
        driver = browser(profile)
        # The headless game's screen, so that the UI is laid out alike.
        screen(driver, 1080, 1920)
        args = f"--stage 1 --seed 7 --seconds {SECONDS} --input /run/test-taps.jsonl"
        driver.get(f"{base}/didozi.html?args={args}&file=test-taps.jsonl")
        wait_frames(driver, lambda s: s["frames"] > 0, 30)
        first = driver.execute_script("return Module.didoziFirstFrame || null;")
        # Halfway through: the swarm on the track, for the README.
        wait_frames(driver, lambda s: s["frames"] >= SECONDS * FPS // 2, 120)
        # Into the build folder: a test run leaves the tracked files alone (tools/update-docs
        # names docs/web.png here on purpose).
        shot_path = os.environ.get("DIDOZI_WEB_SHOT") or os.path.join(ROOT, "build", "web", "web.png")
        os.makedirs(os.path.dirname(os.path.abspath(shot_path)), exist_ok=True)
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": 0, "y": 0, "width": 1080, "height": 1920, "scale": 0.5}})
        with open(shot_path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        stats = wait_frames(driver, lambda s: s["ended"], 240)
        page_dump = os.path.join(work, "page.json")
        with open(page_dump, "w") as f:
            json.dump(hook(driver, "didozi_dump"), f, indent=1)
        print(f"page to first frame: {first:.0f} ms; frames {stats['frames']}, "
              f"frame median {stats['medianMs']:.2f} ms, slowest {stats['maxMs']:.1f} ms")
        compare = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "compare-dumps.py"),
                                  native_dump, page_dump, "--label", "page"])
        if compare.returncode != 0:
            fail("the page's run ended in another state than the native game's")
        if first is None or first > 2000:
            print(f"warning: page to first frame {first} ms is over the 2 s budget")

        print("== the autoplayer through the first stage, in the same browser")
        screen(driver, 540, 960)
        driver.get(f"{base}/didozi.html?args=--seed 7 --autoplay --seconds {AUTOPLAY_SECONDS}")
        wait_frames(driver, lambda s: s["ended"], 240)
        end = hook(driver, "didozi_dump")
        gold, stage = saved(end, "Gold"), saved(end, "Stage")
        if not gold or not stage:
            fail(f"the autoplayer did not finish the first stage (gold {gold}, stage {stage})")
        # The page writes the store back as it changes; wait for that to be done.
        end_wait = time.time() + 10
        while driver.execute_script("return !!Module.didoziSyncing;") and time.time() < end_wait:
            time.sleep(0.1)

        # The simulation alone, as the native headless game ran it: the whole run less a run of one
        # frame, both inside main.
        mains = []
        for seconds in (SECONDS, 1 / FPS):
            driver.get(f"{base}/didozi.html?args=--headless --stage 1 --seed 7 --seconds {seconds} "
                       f"--input /run/test-taps.jsonl --prefs /tmp/headless.db&file=test-taps.jsonl")
            end_wait = time.time() + 120
            while time.time() < end_wait and not driver.execute_script("return Module.didoziMainMs || null;"):
                time.sleep(0.2)
            mains.append(driver.execute_script("return Module.didoziMainMs || null;") or fail("a headless page run did not end"))
        page_frame = (mains[0] - mains[1]) / (SECONDS * FPS - 1)
        if native_frame:
            print(f"page, headless: {page_frame:.2f} ms a frame on average ({page_frame / native_frame:.1f}x the native release build)")
        else:
            print(f"page, headless: {page_frame:.2f} ms a frame on average (no release build of the game here to compare "
                  f"with: cmake --preset release && cmake --build --preset play)")

        print("== reloaded: the store survived")
        driver.get(f"{base}/didozi.html")
        wait_frames(driver, lambda s: s["frames"] > 30, 30)
        print(f"page to first frame, reloaded at 540 x 960: {driver.execute_script('return Module.didoziFirstFrame;'):.0f} ms")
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
