#!/usr/bin/env bash
# Measures the desktop clock's frame under Wine: clock_render_bench.exe (a 256 x 256 clock of
# the five test pictures: the steady frame, the frame at a minute change, their parts and the
# allocations per frame) of this build and, when given, of another build's windows folder,
# alternating for ROUNDS rounds on one virtual display, then the medians of each.
# Usage: bench/clock_frame_measure.sh [ROUNDS] [OTHER_WINDOWS_BUILD]   (default 3)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
rounds=${1:-3}
other=${2:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
pictures="Z:$root/tests/fixtures/clock"

wine_env_start "$prefix"
for round in $(seq 1 "$rounds"); do
  for which in ours other; do
    dir=$build/windows
    if [ "$which" = other ]; then [ -n "$other" ] || continue; dir=$other; fi
    rm -f "$out/report.txt"
    (cd "$dir" && timeout 300 wine ./clock_render_bench.exe "$pictures" "Z:$out/report.txt")
    echo "== $which, round $round (load $(cut -d' ' -f1-3 /proc/loadavg))"
    cat "$out/report.txt" 2>/dev/null || echo "no report"
    sed -n 's/.*steady \([0-9.]*\) ms\/frame, minute change \([0-9.]*\).*/\1 \2/p' "$out/report.txt" \
      >>"$out/$which.txt" 2>/dev/null
  done
done
wine_env_stop
for which in ours other; do
  [ -s "$out/$which.txt" ] || continue
  steady=$(cut -d' ' -f1 "$out/$which.txt" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  minute=$(cut -d' ' -f2 "$out/$which.txt" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "median $which: steady $steady ms/frame, minute change $minute ms/frame"
done
rm -rf "$out"
