#!/usr/bin/env bash
# Runs every fuzz target for a while (default 60 s each) and prints its runs, coverage and
# crashes. Usage: tools/fuzz.sh [seconds] [target...]
# Corpora grow under build/fuzz/corpus/<target>; a crashing input is kept as
# build/fuzz/crash-<target>-*, which the target replays when given it as its argument.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(SceneReaderFuzz StageListFuzz InputScriptFuzz PrefValueFuzz RemoteValueFuzz StoreValueFuzz)
fi
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
printf '%-18s %10s %8s %8s %8s\n' target runs cov ft crashes
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  # The seeds the test suite uses, read from the test's own command line.
  seeds=$(ctest --test-dir build/fuzz -R "^$t\$" -N -V | sed -n 's/.*-seed_inputs=\([^ ]*\).*/\1/p' | head -1)
  log=build/fuzz/$t.log
  status=0
  ./build/fuzz/fuzz/$t "$corpus" -seed_inputs="$seeds" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/crash-$t-" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  crashes=$(find build/fuzz -maxdepth 1 -name "crash-$t-*" | wc -l)
  printf '%-18s %10s %8s %8s %8s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
  if [ "$status" -ne 0 ]; then echo "  $t stopped with status $status; see $log"; fi
done
