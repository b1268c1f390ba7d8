#!/usr/bin/env bash
# Measures under Wine the start of the desktop snow against the minimal snow program: the time
# from the launch until the program has made and shown its COUNT flake windows (both write an
# empty result file then; Wine maps a window only once it moves onto the screen, so the X
# display itself cannot tell when the last one shows). Each program starts alone on its
# own Xvfb; floor and ours (and, when given, another snow_run.exe, for example a build of an older
# commit) alternate ROUNDS times in one run, so that the machine's load falls on all alike.
# Prints each start and the medians with the ratios to the floor.
# Usage: bench/snow_start_measure.sh [COUNT] [ROUNDS] [OTHER_SNOW_RUN]   (defaults 100, 5, none)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
count=${1:-100}
rounds=${2:-5}
other=${3:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() {  # label program-path
  local label=$1 exe=$2
  wine_env_start "$prefix" 1280x1024
  # A first start warms the prefix (its services) so that each measured start finds it running.
  timeout 60 wine cmd /c exit >/dev/null 2>&1
  local t0 shown
  t0=$(date +%s%3N)
  (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" "$count" 20 60 "Z:$out/result.txt") >/dev/null 2>&1 &
  local pid=$!
  local i
  for i in $(seq 1 12000); do [ -e "$out/result.txt" ] && break; sleep 0.005; done
  [ -e "$out/result.txt" ] && shown=$(( $(date +%s%3N) - t0 )) || shown=timeout
  rm -f "$out/result.txt"
  wine_env_stop
  wait "$pid" 2>/dev/null
  echo "$label $shown" | tee -a "$out/all.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  run_one floor "$build/windows/snow_baseline.exe"
  run_one ours "$build/windows/snow_run.exe"
  [ -n "$other" ] && run_one other "$other"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
floor=$(grep '^floor ' "$out/all.txt" | awk '$2 != "timeout" {print $2}' | median_lines)
for l in floor ours other; do
  m=$(grep "^$l " "$out/all.txt" | awk '$2 != "timeout" {print $2}' | median_lines)
  [ -z "$m" ] && continue
  awk -v l="$l" -v m="$m" -v f="$floor" -v n="$count" 'BEGIN {
    printf "%-6s median %d ms until %d flake windows show  (%.2f x the floor)\n", l, m, n, m / f }'
done
