#!/usr/bin/env bash
# Measures the screensaver's picture change under Wine against ImageMagick in the same run:
# a 4000 x 3000 JPEG and a 2000 x 1500 PNG are made, saver_change_bench.exe times LoadPicture +
# Render into 832 x 576 and the UI thread's longest timer gaps over ten changes, then
# `convert IN -resize 832x576 OUT.bmp` is timed on the same files.
# Usage: bench/screensaver_change_measure.sh [REPEAT] [INTERVAL_MS]   (defaults 7, 700)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
repeat=${1:-7}
interval=${2:-700}
source "$root/scripts/wine-env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 1000x750 -seed 7 plasma:fractal -blur 0x1 -resize 4000x3000\! -quality 90 "$work/photo.jpg"
convert -size 500x375 -seed 11 plasma:fractal -resize 2000x1500\! "$work/picture.png"

prefix=$build/wine-measure
[ -d "$prefix/drive_c" ] || { [ -d "$build/wine-template/drive_c" ] && cp -a "$build/wine-template" "$prefix"; }
wine_env_start "$prefix" 1024x768
(cd "$build/windows" && timeout 300 wine ./saver_change_bench.exe "Z:$work/report.txt" "$repeat" "$interval" \
  "Z:$work/photo.jpg" "Z:$work/picture.png")
wine_env_stop
cat "$work/report.txt"

for f in photo.jpg picture.png; do
  times=()
  for i in $(seq 1 "$repeat"); do
    s=$(date +%s%N)
    convert "$work/$f" -resize 832x576 "$work/out.bmp"
    e=$(date +%s%N)
    times+=($(( (e - s) / 100000 )))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(printf '%s\n' "$sorted" | sed -n "$(( (repeat + 1) / 2 ))p")
  min=$(printf '%s\n' "$sorted" | head -n1)
  awk -v f="$f" -v m="$median" -v n="$min" 'BEGIN { printf "convert %s median_ms=%.1f min_ms=%.1f\n", f, m / 10, n / 10 }'
done
