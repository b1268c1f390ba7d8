#!/usr/bin/env bash
# Measures under Wine what the pause on full screen adds to the snow worker's tick: the tick
# rate of 100 flakes at speed 100 with the box off and on, and the time of the foreground query
# that each tick makes (steady, and when the window is looked at on every tick), against the
# tick's period. Runs tests/wine/programs/full_screen_check_bench on its own Xvfb.
# Usage: bench/full_screen_wine_measure.sh [SECONDS]   (default 20 per setting)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-20}
source "$root/scripts/wine-env.sh"
prefix=$build/wine-measure
[ -d "$prefix/drive_c" ] || { [ -d "$build/wine-template/drive_c" ] && cp -a "$build/wine-template" "$prefix"; }
out=$(mktemp -d)
wine_env_start "$prefix" 1280x1024
trap 'wine_env_stop; rm -rf "$out"' EXIT
(cd "$build/windows" && wine ./full_screen_check_bench.exe "$seconds" "Z:$out/result.txt") >/dev/null 2>&1
[ -s "$out/result.txt" ] || { echo "no result"; exit 1; }
tr -d '\r' <"$out/result.txt" | awk -F'[ =]' '{
  off = $2; on = $4; q = $6; e = $8
  period = 1e6 / off   # microseconds per tick with the box off
  printf "ticks/s  off %.2f  on %.2f  (period off %.0f us, on %.0f us)\n", off, on, 1e6 / off, 1e6 / on
  work = period - 25000  # the tick without its sleep
  printf "query per tick  %.2f us = %.3f %% of the period, %.3f %% of the tick without its sleep\n", q, 100 * q / period, 100 * q / work
  printf "query looking at the window each tick  %.2f us = %.3f %% of the period, %.3f %% without the sleep\n", e, 100 * e / period, 100 * e / work
}'
