#!/usr/bin/env bash
# Measures the ticker under Wine on a virtual display: one strip tick (1024 x 22, 50 headlines,
# scroll and fade, drawing and copy) with ticker_tick_bench.exe, then the CPU time of the
# ticker bar (scroll and fade) against the minimal copy program, each alone on its own Xvfb
# for SECONDS: the program's, the X server's and wineserver's CPU time (from /proc/<pid>/stat,
# sampled once the windows are made and before the end) divided by the wall time between.
# The screen is 1152 pixels wide, so that the bar's strip is about 1024 pixels wide.
# Usage: bench/ticker_wine_measure.sh [SECONDS]   (default 30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-30}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)

wine_env_start "$prefix" 1152x864
(cd "$build/windows" && timeout 120 wine ./ticker_tick_bench.exe "Z:$out/ticks.txt" 3000)
cat "$out/ticks.txt"
wine_env_stop

run_one() {  # label program args...
  local label=$1; shift
  wine_env_start "$prefix" 1152x864
  rm -f "$out/result.txt"
  (cd "$build/windows" && exec wine "$@") &
  local pid=$!
  local i
  for i in $(seq 1 600); do [ -e "$out/result.txt" ] && break; sleep 0.1; done
  sleep 2
  local server p0 x0 s0 t0 p1 x1 s1 t1
  server=$(own_wineserver)
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$WINE_ENV_XVFB"); s0=$(cpu_ticks "$server"); t0=$(now_ms)
  sleep $((seconds - 4))
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$WINE_ENV_XVFB"); s1=$(cpu_ticks "$server"); t1=$(now_ms)
  wait "$pid"
  local ticks sec
  ticks=$(sed -n 's/ticks=\([0-9]*\).*/\1/p' "$out/result.txt")
  sec=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$out/result.txt")
  awk -v label="$label" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) -v hz="$clk" \
      -v ticks="$ticks" -v sec="$sec" 'BEGIN {
    printf "%-16s program %.3f  Xvfb %.3f  wineserver %.3f  ticks/s %.1f\n",
      label, p / hz / (w / 1000), x / hz / (w / 1000), s / hz / (w / 1000), ticks / sec }'
  wine_env_stop
}

run_one baseline ./ticker_copy_baseline.exe "$seconds" "Z:$out/result.txt"
run_one "bar scroll" ./ticker_bar_show.exe 0 "$seconds" "Z:$out/result.txt"
run_one "bar fade" ./ticker_bar_show.exe 1 "$seconds" "Z:$out/result.txt"
rm -rf "$out"
