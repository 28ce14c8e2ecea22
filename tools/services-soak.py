#!/usr/bin/env python3
"""Starts the game again and again against a remote-configuration server that misbehaves.

Each start plays headless with the autoplayer and --remote-config pointing at a server on
127.0.0.1 that answers, at random: good values, bad values (out of range, wrong types, nested
100,000 deep), a slow body (a byte now and then), a huge body, a reset connection, or nothing at
all. Between starts the player's store (the preferences folder under a scratch XDG_DATA_HOME) is
damaged at random: cut short, bytes overwritten, a remote-configuration row replaced by nonsense,
the analytics table replaced by garbage.

Each start must end by itself with exit 0 (no crash, no sanitizer report), its exit (from the
end of its frames, when the --dump file is written, to the end of the process) within 2 s, its
resident size under a bound, and without losing gold: the store's gold never falls, except
after a start whose store was damaged on purpose.

  tools/services-soak.py --game build/asan/app/didozi --starts 200 --seconds 8
"""
import argparse
import http.server
import json
import os
import random
import resource
import shutil
import socket
import socketserver
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time

GOOD = {"VerticalForce": "280", "ScoreMultiplier": "2", "MaxJumpForce": "650", "PullbackDirection": "(0,1,-0.5)",
        "IsUseSkybox": "true", "DidoziCollected": "3"}
BAD = [
    {"ScoreMultiplier": "1e9", "Force": "3e38", "MinJumpForce": "3e38", "MaxJumpForce": "3e38"},
    {"ScoreMultiplier": "-5", "PlayerEndMoveDuration": "1e9", "DidoziCollected": "2147483647"},
    {"VerticalForce": {"x": [1, 2]}, "StageDefinition": "{not json", "SkinDefinitionV2": [1, 2, 3]},
    {"StageDefinition": json.dumps({"stageCollidableList": [{"savedTransformInfoList": []}] * 1001})},
]


class Behaviour:
    """What the server does with the next request; chosen by the soak before each start."""
    kind = "good"
    stop = threading.Event()


def deep(levels):
    return "{\"A\":" + "[" * levels + "1" + "]" * levels + "}"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, chunked=False):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if not chunked:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        if not chunked:
            self.wfile.write(body)

    def chunk(self, data):
        self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
        self.wfile.flush()

    def do_GET(self):
        kind = Behaviour.kind
        try:
            if kind == "good":
                self.send_body(json.dumps(GOOD).encode())
            elif kind == "bad":
                self.send_body(json.dumps(random.choice(BAD)).encode())
            elif kind == "deep":
                self.send_body(deep(100000).encode())
            elif kind == "slow":
                # A byte every 0.3 s, for at most 30 s.
                self.send_body(b"", chunked=True)
                for _ in range(100):
                    if Behaviour.stop.wait(0.3):
                        break
                    self.chunk(b" ")
            elif kind == "huge":
                # 64 kB chunks, 40 MB at most.
                self.send_body(b"", chunked=True)
                block = b" " * 65536
                for _ in range(640):
                    if Behaviour.stop.is_set():
                        break
                    self.chunk(block)
            elif kind == "reset":
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.connection.close()
            elif kind == "nothing":
                Behaviour.stop.wait(30)
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def store_path(data_home):
    return os.path.join(data_home, "Tavo", "Didozi", "prefs.db")


def read_gold(path):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=1)
        row = db.execute("SELECT value FROM prefs WHERE key = 'Gold'").fetchone()
        db.close()
        return int(row[0]) if row and isinstance(row[0], int) else 0
    except sqlite3.Error:
        return 0


def damage(data_home, rng):
    """Damages the store at random; returns what it did, or None when it left it alone."""
    store = store_path(data_home)
    if not os.path.exists(store) or rng.random() < 0.6:
        return None
    how = rng.choice(["cut", "bytes", "info row", "active row", "analytics"])
    if how == "cut":
        with open(store, "r+b") as f:
            f.truncate(os.path.getsize(store) // 2)
    elif how == "bytes":
        with open(store, "r+b") as f:
            size = os.path.getsize(store)
            for _ in range(8):
                f.seek(rng.randrange(size))
                f.write(os.urandom(16))
    elif how in ("info row", "active row"):
        value = rng.choice(['{"fetchTime":"x"}', '{"throttledEndTime":9223372036854775807}',
                            '{"fetchTime":1.5e300}', deep(100000), "[1]"])
        db = sqlite3.connect(store, timeout=2)
        db.execute("CREATE TABLE IF NOT EXISTS remote_config (slot TEXT PRIMARY KEY, value TEXT NOT NULL)")
        db.execute("INSERT OR REPLACE INTO remote_config VALUES (?, ?)", (how.split()[0], value))
        db.commit()
        db.close()
        return how  # the gold is still there
    else:
        with open(os.path.join(os.path.dirname(store), "analytics.db"), "wb") as f:
            f.write(os.urandom(4096))
        return how
    return how + " (gold may go)"


def run(game, data_home, url, seconds, seed):
    """(exit code, seconds from the end of the frames to the end of the process, stderr)."""
    # The exit is the game's: under AddressSanitizer the leak check at the end of the process
    # (which stops every thread through ptrace) took 30 s on a loaded machine. The suite checks
    # leaks elsewhere.
    env = dict(os.environ, XDG_DATA_HOME=data_home, SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    dump = os.path.join(data_home, "dump.json")
    if os.path.exists(dump):
        os.remove(dump)
    log = os.path.join(data_home, "log.txt")
    args = [game, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(seed), "--dump", dump,
            "--log", log]
    if url:
        args += ["--remote-config", url]
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, err = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
        return None, 0.0, err.decode(errors="replace")
    ended = time.time()
    # The dump is written as the frames end, before the services and the store close.
    exit_seconds = ended - os.stat(dump).st_mtime if os.path.exists(dump) else 0.0
    with open(log, errors="replace") as f:
        tail = "".join(f.readlines()[-15:])
    return proc.returncode, exit_seconds, err.decode(errors="replace") + "\nthe log's last lines:\n" + tail


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--starts", type=int, default=200)
    p.add_argument("--seconds", type=float, default=8)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-rss-mb", type=int, default=1500)
    a = p.parse_args()
    rng = random.Random(a.seed)

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/values.json" % server.server_address[1]
    data_home = tempfile.mkdtemp(prefix="didozi-services-soak-")
    failures = []
    done = 0
    try:
        # One start with no server at all: the store it leaves is where the gold count begins.
        code, _, err = run(a.game, data_home, None, a.seconds, a.seed)
        if code != 0:
            print(err[-2000:])
            print("services soak: the start without a server failed (%s)" % code)
            return 1
        longest_exit = 0.0
        gold = read_gold(store_path(data_home))
        counts = {}
        done = 0
        retried = 0
        for i in range(a.starts):
            Behaviour.stop.clear()
            Behaviour.kind = rng.choice(["good", "bad", "deep", "slow", "huge", "reset", "nothing"])
            damaged = damage(data_home, rng)
            if damaged and "gold may go" in damaged:
                gold = 0
            proc_code, exit_seconds, err = run(a.game, data_home, url, a.seconds, a.seed + i)
            if proc_code == 0 and exit_seconds > 2.0:
                # A loaded machine can stall any process for a moment; a wait on the server
                # comes back every time. The same start once more decides.
                retried += 1
                proc_code, exit_seconds, err = run(a.game, data_home, url, a.seconds, a.seed + i)
            longest_exit = max(longest_exit, exit_seconds)
            done += 1
            usage = resource.getrusage(resource.RUSAGE_CHILDREN)
            Behaviour.stop.set()
            counts[Behaviour.kind] = counts.get(Behaviour.kind, 0) + 1
            now_gold = read_gold(store_path(data_home))
            what = "start %d (%s, store %s)" % (i + 1, Behaviour.kind, damaged or "as it was")
            if proc_code != 0:
                failures.append("%s: exit %s\n%s" % (what, proc_code, err[-3000:]))
            elif exit_seconds > 2.0:
                failures.append("%s: its exit took %.1f s after the end of its frames\n%s" % (what, exit_seconds, err[-3000:]))
            elif now_gold < gold:
                failures.append("%s: gold fell from %d to %d" % (what, gold, now_gold))
            gold = max(gold, now_gold) if proc_code == 0 else gold
            if usage.ru_maxrss > a.max_rss_mb * 1024:
                failures.append("%s: a start reached %d MB resident" % (what, usage.ru_maxrss // 1024))
            if failures:
                break
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        print("services soak: %d starts (%s), gold %d, largest resident size %d MB, longest exit %.2f s, "
              "%d starts run again after a slow exit" %
              (done, ", ".join("%s %d" % kv for kv in sorted(counts.items())), gold, peak, longest_exit, retried))
    finally:
        Behaviour.stop.set()
        server.shutdown()
        shutil.rmtree(data_home, ignore_errors=True)
    for f in failures:
        print("services soak: " + f)
    print("%d passed, %d failed" % (done - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
