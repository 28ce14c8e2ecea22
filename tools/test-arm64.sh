#!/usr/bin/env bash
# Runs the arm64 build of tools/cross-arm64.sh under qemu-aarch64: the headless test suites
# (the GL ones, the app's tests and the soak are left to the native run), then a scripted 14 s
# stage run whose dump is compared with the same run of the native game.
#   tools/test-arm64.sh [ctest options]
# The native game is $DIDOZI_NATIVE_APP, else the first of build/asan, build/release and
# build/play that has one, else a release build of the game alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
sysroot="${DIDOZI_ARM64_SYSROOT:-$root/build/arm64-sysroot}"
arm="$root/build/arm64/app/didozi"
[ -x "$arm" ] || { echo "no $arm: run tools/cross-arm64.sh first" >&2; exit 2; }

echo "== $(file -b "$arm" | cut -d, -f1-2)"
# The game finds its content at run time: no path of this machine may be written into it.
if strings "$arm" | grep -F "$root"; then
  echo "the arm64 game holds absolute paths of the build machine (above)" >&2
  exit 1
fi
echo "no absolute path of the build machine in build/arm64/app/didozi"

echo "== headless suites under qemu-aarch64"
ctest --test-dir build/arm64 -LE '^(render|ui|app|soak)$' -E '_NOT_BUILT|ShopRender' \
  -j "${DIDOZI_ARM64_JOBS:-$(nproc)}" --output-on-failure "$@"

native="${DIDOZI_NATIVE_APP:-}"
if [ -z "$native" ]; then
  for p in asan release play; do
    if [ -x "build/$p/app/didozi" ]; then native="build/$p/app/didozi"; break; fi
  done
fi
if [ -z "$native" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target didozi
  native=build/release/app/didozi
fi

echo "== 14 s scripted stage run: $native against the arm64 game under qemu"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Start the stage, then hop on an uneven rhythm so the swarm meets gates, walls and falls.
python3 - "$work/taps.jsonl" <<'PY'
import json, sys
with open(sys.argv[1], "w") as f:
    t = 1.0
    i = 0
    while t < 13.5:
        f.write(json.dumps({"t": round(t, 3), "tap": [540, 1200]}) + "\n")
        t += (0.35, 0.6, 0.45)[i % 3]
        i += 1
PY
run=(--headless --stage 1 --seed 7 --seconds 14 --input "$work/taps.jsonl")
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
"$native" "${run[@]}" --prefs "$work/native.db" --dump "$work/native.json" --log "$work/native.log"
qemu-aarch64 -L "$sysroot" "$arm" "${run[@]}" --prefs "$work/arm64.db" --dump "$work/arm64.json" --log "$work/arm64.log"
# The desktop's simulated ad network shows its banner as an object of its own; the phone's build
# has no ad network (its services fall back to the null providers). The swarm's count bubble is
# placed on the screen by projecting the swarm through the camera: once the swarm is far off the
# screen (900 pixels below it at the goal), that projection magnifies the last bits of rounding
# in which the two compilers differ (arm64 fuses multiply-adds) past the comparison's bound.
python3 tools/compare-dumps.py --skip-object SimulatedBanner --skip-object InPlay/SwarmCount \
  "$work/native.json" "$work/arm64.json"
