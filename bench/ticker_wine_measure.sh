#!/usr/bin/env bash
# Measures the ticker under Wine on a virtual display: one strip tick (1024 x 22, 50 headlines,
# scroll and fade, drawing and copy) with ticker_tick_bench.exe, then the CPU time of the
# ticker bar (scroll and fade, default speed) against the minimal scrolling ticker, each alone
# on its own Xvfb for SECONDS: the program's, the X server's and wineserver's CPU time (from
# /proc/<pid>/stat, sampled once the windows are made and before the end) divided by the wall
# time between. The minimal ticker scrolls a strip of the bar's strip size (as the bar run
# before it reports) one pixel per 20 ms tick, as the strip does at its default speed. Bar
# scroll, floor and bar fade alternate ROUNDS times, so that the machine's load falls on all
# alike; medians and the ratios of the whole chain to the floor are printed at the end.
# The screen is 1152 pixels wide, so that the bar's strip is about 1024 pixels wide.
# Usage: bench/ticker_wine_measure.sh [SECONDS] [ROUNDS] [OTHER_BAR_SHOW]   (defaults 30, 3)
# With OTHER_BAR_SHOW (a ticker_bar_show.exe of another build, in a folder with its DLLs) that
# one's bar runs in each round too, as "other scroll" and "other fade".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-30}
rounds=${2:-3}
other=${3:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

wine_env_start "$prefix" 1152x864
(cd "$build/windows" && timeout 120 wine ./ticker_tick_bench.exe "Z:$out/ticks.txt" 3000)
cat "$out/ticks.txt"
wine_env_stop

strip=1024x22  # until a bar run reports its strip's size
run_one() {  # label folder program args...
  local label=$1 folder=$2; shift 2
  wine_env_start "$prefix" 1152x864
  rm -f "$out/result.txt"
  (cd "$folder" && exec wine "$@") &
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
  local ticks sec size
  ticks=$(sed -n 's/ticks=\([0-9]*\).*/\1/p' "$out/result.txt")
  sec=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$out/result.txt")
  size=$(sed -n 's/.*strip=\([0-9]*x[0-9]*\).*/\1/p' "$out/result.txt")
  [ -n "$size" ] && strip=$size
  awk -v label="$label" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) -v hz="$clk" \
      -v ticks="$ticks" -v sec="$sec" -v size="${size:-$strip}" 'BEGIN {
    w /= 1000
    printf "%-13s program %.4f  Xvfb %.4f  wineserver %.4f  chain %.4f CPU-s/s  ticks/s %.1f  strip %s\n",
      label, p / hz / w, x / hz / w, s / hz / w, (p + x + s) / hz / w, ticks / sec, size }' | tee -a "$out/all.txt"
  wine_env_stop
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  run_one "bar scroll" "$build/windows" ./ticker_bar_show.exe 0 "$seconds" "Z:$out/result.txt"
  run_one floor "$build/windows" ./ticker_copy_baseline.exe "$seconds" "Z:$out/result.txt" "${strip%x*}" "${strip#*x}"
  run_one "bar fade" "$build/windows" ./ticker_bar_show.exe 1 "$seconds" "Z:$out/result.txt"
  if [ -n "$other" ]; then
    run_one "other scroll" "$(dirname "$other")" "./$(basename "$other")" 0 "$seconds" "Z:$out/result.txt"
    run_one "other fade" "$(dirname "$other")" "./$(basename "$other")" 1 "$seconds" "Z:$out/result.txt"
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
median() {  # label column
  grep "^$1 " "$out/all.txt" | sed "s/.* $2 \([0-9.]*\).*/\1/" | median_lines
}
floor=$(median floor chain)
for label in floor "bar scroll" "bar fade" "other scroll" "other fade"; do
  m=$(median "$label" chain)
  [ -z "$m" ] && continue
  awk -v l="$label" -v m="$m" -v f="$floor" -v p="$(median "$label" program)" -v x="$(median "$label" Xvfb)" \
      -v s="$(median "$label" wineserver)" 'BEGIN {
    printf "%-13s median chain %.4f CPU-s/s (program %.4f, Xvfb %.4f, wineserver %.4f)  %.2f x the floor\n",
      l, m, p, x, s, m / f }'
done
