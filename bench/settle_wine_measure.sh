#!/usr/bin/env bash
# Measures what settling snow ("Schnee bleibt liegen") costs under Wine: ten plain windows of
# another program stand on a virtual display, and the desktop snow runs over them with the box
# off and on, one after the other, ROUNDS times, each run for SECONDS. The CPU time of the snow
# program, of the X server and of wineserver (from /proc/<pid>/stat, sampled once the windows
# are made and before the end) is divided by the wall time between the samples; the ratio of
# the program's CPU with the box on to that with it off is printed last.
# Usage: bench/settle_wine_measure.sh [SECONDS] [ROUNDS] [COUNT] [SPEED]   (defaults 30, 2, 100, 20)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-30}
rounds=${2:-2}
count=${3:-100}
speed=${4:-20}
prefix=$build/wine-measure-settle
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)

wine_env_start "$prefix" 1280x1024
# Ten windows in two rows, some overlapping their neighbours.
geometry=""
for row in 0 1; do
  for col in 0 1 2 3 4; do
    geometry="$geometry $((20 + col * 245)) $((180 + row * 380 + col * 20)) 270 200"
  done
done
(cd "$build/windows" && exec wine ./plain_windows.exe $((rounds * 2 * (seconds + 15) + 30)) $geometry) &
windows_pid=$!
sleep 3

run_one() {  # label [-liegen]
  local label=$1
  shift
  rm -f "$out/result.txt"
  (cd "$build/windows" && exec wine ./snow_run.exe "$count" "$speed" "$seconds" "Z:$out/result.txt" "$@") &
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
      -v n="$count" -v v="$speed" -v ticks="$ticks" -v sec="$sec" 'BEGIN {
    printf "%-10s flakes %3d speed %3d  program %.3f  Xvfb %.3f  wineserver %.3f  ticks/s %.1f\n",
      label, n, v, p / hz / (w / 1000), x / hz / (w / 1000), s / hz / (w / 1000), ticks / sec }' | tee -a "$out/lines"
}

for r in $(seq 1 "$rounds"); do
  run_one off
  run_one settling -liegen
done
kill "$windows_pid" 2>/dev/null
wait "$windows_pid" 2>/dev/null
wine_env_stop
awk '/^off/ { off += $7; n++ } /^settling/ { on += $7; m++ }
  END { if (n && m && off > 0) printf "settling / off (program CPU): %.2f\n", (on / m) / (off / n) }' "$out/lines"
rm -rf "$out"
