#!/usr/bin/env bash
# Measures the desktop snow under Wine on a virtual display against the minimal snow program:
# for each flake count and speed, each program runs alone on its own Xvfb for SECONDS; the CPU
# time of the program, of the X server and of wineserver (from /proc/<pid>/stat, sampled once
# the windows are made and before the end) is divided by the wall time between the samples;
# ticks per second are counted by the programs from the moment their windows are made.
# The floor, ours and (when given) another build of snow_run.exe alternate ROUNDS times, so that
# the machine's load falls on all alike; the medians and ours' ratio to the floor (whole chain per
# second and per tick, and the X server alone) are printed at the end.
# The pointer is hidden once the windows are made (see set_pointer in wine_measure_common.sh:
# otherwise the first flake that passes it makes Xvfb track every drawing from then on, in one
# program's run and not the other's); GLIMMERFALL_MEASURE_CURSOR=drawn draws it in both.
# Usage: bench/snow_wine_measure.sh [SECONDS] [COUNTS] [SPEEDS] [ROUNDS] [OTHER_SNOW_RUN]
#   (defaults 30, "15 100", "20 100", 3, none)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-30}
counts=${2:-15 100}
speeds=${3:-20 100}
rounds=${4:-3}
other=${5:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() {  # label exe count speed
  local label=$1 exe=$2 count=$3 speed=$4
  wine_env_start "$prefix" 1280x1024
  local server
  rm -f "$out/result.txt"
  (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" "$count" "$speed" "$seconds" "Z:$out/result.txt") &
  local pid=$!
  # The programs make an empty result file once their windows are made (a cold start can take
  # seconds); the samples leave two seconds on either side.
  local i
  for i in $(seq 1 600); do [ -e "$out/result.txt" ] && break; sleep 0.1; done
  set_pointer "${GLIMMERFALL_MEASURE_CURSOR:-hidden}"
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
  awk -v n="$count" -v v="$speed" -v l="$label" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) \
      -v w="$wall" -v hz="$clk" -v ticks="${ticks:-0}" -v sec="${sec:-1}" 'BEGIN {
    w /= 1000
    rate = ticks / sec
    printf "%-6s flakes %3d speed %3d  program %.3f  Xvfb %.3f  wineserver %.3f  chain %.3f  ticks/s %.1f  tick-ms %.3f\n",
      l, n, v, p / hz / w, x / hz / w, s / hz / w, (p + x + s) / hz / w, rate,
      (rate > 0 ? (p + x + s) / hz / w / rate * 1000 : 0) }' | tee -a "$out/all.txt"
  rm -f "$out/result.txt"
  wine_env_stop
}

# The median of one column ("chain", "Xvfb", ...) of one label's runs of one row.
median() {  # label count speed column
  grep "^$1 *flakes *$2 speed *$3 " "$out/all.txt" | sed "s/.* $4 \([0-9.]*\).*/\1/" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  for count in $counts; do
    for speed in $speeds; do
      run_one floor "$build/windows/snow_baseline.exe" "$count" "$speed"
      run_one ours "$build/windows/snow_run.exe" "$count" "$speed"
      [ -n "$other" ] && run_one other "$other" "$count" "$speed"
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in $counts; do
  for speed in $speeds; do
    f=$(median floor "$count" "$speed" chain); fx=$(median floor "$count" "$speed" Xvfb)
    for l in ours other; do
      c=$(median "$l" "$count" "$speed" chain); [ -z "$c" ] && continue
      x=$(median "$l" "$count" "$speed" Xvfb)
      k=$(median "$l" "$count" "$speed" tick-ms); fk=$(median floor "$count" "$speed" tick-ms)
      awk -v l="$l" -v n="$count" -v v="$speed" -v c="$c" -v f="$f" -v x="$x" -v fx="$fx" -v k="$k" -v fk="$fk" 'BEGIN {
        printf "median flakes %3d speed %3d  floor chain %.3f  %-5s chain %.3f  ratio %.2f  (Xvfb %.3f / %.3f = %.2f; per tick %.2f)\n",
          n, v, f, l, c, (f > 0 ? c / f : 0), x, fx, (fx > 0 ? x / fx : 0), (fk > 0 ? k / fk : 0) }'
    done
  done
done
