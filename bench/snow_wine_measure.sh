#!/usr/bin/env bash
# Measures the desktop snow under Wine on a virtual display against the minimal snow program:
# for each flake count and speed, each program runs alone on its own Xvfb for SECONDS; the CPU
# time of the program, of the X server and of wineserver (from /proc/<pid>/stat, sampled once
# the windows are made and before the end) is divided by the wall time between the samples;
# ticks per second are counted by the programs from the moment their windows are made.
# Usage: bench/snow_wine_measure.sh [SECONDS] [COUNTS] [SPEEDS]   (defaults 30, "15 100", "20 100")
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-30}
counts=${2:-15 100}
speeds=${3:-20 100}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)

run_one() {  # program count speed
  local program=$1 count=$2 speed=$3
  wine_env_start "$prefix" 1280x1024
  local server
  rm -f "$out/result.txt"
  (cd "$build/windows" && exec wine "./$program" "$count" "$speed" "$seconds" "Z:$out/result.txt") &
  local pid=$!
  # The programs make an empty result file once their windows are made (a cold start can take
  # seconds); the samples leave two seconds on either side.
  local i
  for i in $(seq 1 600); do [ -e "$out/result.txt" ] && break; sleep 0.1; done
  sleep 2
  local p0 x0 s0 t0 p1 x1 s1 t1
  server=$(own_wineserver)
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$WINE_ENV_XVFB"); s0=$(cpu_ticks "$server"); t0=$(now_ms)
  sleep $((seconds - 4))
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$WINE_ENV_XVFB"); s1=$(cpu_ticks "$server"); t1=$(now_ms)
  wait "$pid"
  local wall=$(( t1 - t0 ))
  local ticks sec
  ticks=$(sed -n 's/ticks=\([0-9]*\).*/\1/p' "$out/result.txt")
  sec=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$out/result.txt")
  awk -v n="$count" -v v="$speed" -v prog="$program" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) \
      -v w="$wall" -v hz="$clk" -v ticks="$ticks" -v sec="$sec" 'BEGIN {
    printf "%-18s flakes %3d speed %3d  program %.3f  Xvfb %.3f  wineserver %.3f  ticks/s %.1f\n",
      prog, n, v, p / hz / (w / 1000), x / hz / (w / 1000), s / hz / (w / 1000), ticks / sec }'
  rm -f "$out/result.txt"
  wine_env_stop
}

for count in $counts; do
  for speed in $speeds; do
    run_one snow_baseline.exe "$count" "$speed"
    run_one snow_run.exe "$count" "$speed"
  done
done
rm -rf "$out"
