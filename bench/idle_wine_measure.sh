#!/usr/bin/env bash
# Measures the idle program under Wine: snow off, no ticker bar, no clock, the main window
# hidden to the tray ("-bg"). Each program runs alone on its own Xvfb for SECONDS; the CPU time
# of the program, of the X server and of our prefix's wineserver (from /proc/<pid>/stat, sampled
# from five seconds after the start) is divided by the wall time between the samples. With a
# second executable (for example a build of an older commit) the two alternate ROUNDS times in
# one run, so that the machine's load falls on both alike; medians are printed at the end.
# Usage: bench/idle_wine_measure.sh [SECONDS] [ROUNDS] [OTHER_EXE]   (defaults 20, 3, none)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-20}
rounds=${2:-3}
other=${3:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() {  # label exe
  local label=$1 exe=$2
  wine_env_start "$prefix" 1280x1024
  local key='HKCU\Software\Brightmoor\Glimmerfall'
  wine reg add "$key\\Flock" /v run /t REG_SZ /d 0 /f >/dev/null 2>&1
  wine reg add "$key\\Ticker" /v show /t REG_SZ /d 0 /f >/dev/null 2>&1
  wine reg add "$key\\Uhr" /v Show /t REG_SZ /d 0 /f >/dev/null 2>&1
  (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" -bg) >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local server p0 x0 s0 t0 p1 x1 s1 t1
  server=$(own_wineserver)
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$WINE_ENV_XVFB"); s0=$(cpu_ticks "$server"); t0=$(now_ms)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$WINE_ENV_XVFB"); s1=$(cpu_ticks "$server"); t1=$(now_ms)
  wine_env_stop
  wait "$pid" 2>/dev/null
  awk -v l="$label" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) -v hz="$clk" 'BEGIN {
    w /= 1000
    printf "%-8s program %.4f  Xvfb %.4f  wineserver %.4f  chain %.4f CPU-s/s\n",
      l, p / hz / w, x / hz / w, s / hz / w, (p + x + s) / hz / w }' | tee -a "$out/all.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  [ -n "$other" ] && run_one other "$other"
  run_one ours "$build/windows/Glimmerfall.exe"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for l in other ours; do
  v=$(grep "^$l " "$out/all.txt" | sed 's/.*chain \([0-9.]*\).*/\1/' | sort -n)
  [ -z "$v" ] && continue
  n=$(echo "$v" | wc -l)
  echo "$l median chain $(echo "$v" | sed -n "$(( (n + 1) / 2 ))p") CPU-s/s over $n runs"
done
