#!/usr/bin/env bash
# Soak of real play in a window: the game itself, autoplayed, in SDL's offscreen window (no
# display needed), for a number of stages. Samples the process's resident size as it plays and
# checks the store at the end: every stage won, memory flat.
#
#   tools/soak-window.sh [--stages N] [--game PATH] [--max-growth PERCENT] [-- extra game options]
#
# Exits 1 when fewer stages were won than asked or the resident size grew more than allowed from
# the first quarter of the run to the last.
set -euo pipefail
stages=100 game=build/asan/app/didozi maxGrowth=5
while [ $# -gt 0 ]; do
  case "$1" in
    --stages) stages=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --max-growth) maxGrowth=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--stages N] [--game PATH] [--max-growth PERCENT] [-- game options]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A stage with its result screen and the ad between stages takes 25 to 35 s of game time; the
# run stops as soon as the store holds the last stage.
seconds=$((stages * 45))
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --autoplay --seconds "$seconds" \
  --screenshot "$work/last.png" --prefs "$work/prefs.db" "$@" > "$work/game.log" 2>&1 &
pid=$!
: > "$work/rss"
stage() {
  local v
  v=$(sqlite3 "file:$work/prefs.db?mode=ro" "select value from prefs where key='Stage'" 2>/dev/null || true)
  echo "${v:-0}"
}
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(date +%s) $(stage) $rss" >> "$work/rss" && [ -n "${SOAK_TRACE:-}" ] && tail -1 "$work/rss"
  # Enough stages: the run is stopped (a screenshot run does not end on an interrupt).
  [ "$(stage)" -ge "$stages" ] && kill -TERM "$pid" 2>/dev/null && break
  sleep 10
done
if ! wait "$pid" && [ "$(stage)" -lt "$stages" ]; then
  echo "window soak: the game exited with an error; its last lines:" >&2
  tail -20 "$work/game.log" >&2
fi
won=$(stage)
# The first stage is the warm-up (the process starts, pools and caches fill): samples from the
# second stage on are compared.
read -r first last < <(awk '$2 >= 1 { r[++n] = $3 } END { q = int(n / 4); if (q < 1) q = 1;
  for (i = 1; i <= q; i++) a += r[i]; for (i = n - q + 1; i <= n; i++) b += r[i];
  printf "%d %d\n", n ? a / q : 0, n ? b / q : 0 }' "$work/rss")
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", a ? 100 * (b - a) / a : 0 }')
echo "window soak: $won of $stages stages won; resident $first KB in the first quarter, $last KB in the last ($growth%)"
code=0
[ "$won" -ge "$stages" ] || { echo "window soak: $won stages won in $seconds s of game time: stages lost or stuck" >&2; code=1; }
awk -v g="$growth" -v m="$maxGrowth" 'BEGIN { exit !(g > m) }' && { echo "window soak: resident size grew $growth% (allowed $maxGrowth%)" >&2; code=1; }
exit $code
