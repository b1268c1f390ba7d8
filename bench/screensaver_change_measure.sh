#!/usr/bin/env bash
# Measures the screensaver's picture change under Wine against ImageMagick in the same run:
# a 24-megapixel (6000 x 4000) JPEG, the same as a camera stores it on its side with the
# orientation tag 6, a 4000 x 3000 JPEG
# and a 2000 x 1500 PNG are made, saver_change_bench.exe times LoadPicture + Render into
# 832 x 576 and the UI thread's longest timer gaps over ten changes, picture_memory_probe.exe
# reports the peak working set's growth over one change of each, each in a fresh process, then
# `convert IN -resize 832x576 OUT.bmp` is timed on the same files and the ratios are printed.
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
convert -size 1500x1000 -seed 3 plasma:fractal -blur 0x1 -resize 6000x4000\! -quality 90 "$work/plain24.jpg"
# A phone's portrait shot: stored on its side, with EXIF orientation 6 written before the JFIF
# segment (what the program turns upright; convert is not asked to).
python3 - "$work/plain24.jpg" "$work/camera24.jpg" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
tiff = b'MM' + struct.pack('>HI', 42, 8) + struct.pack('>H', 1) + struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + b'\0\0\0\0'
body = b'Exif\0\0' + tiff
open(sys.argv[2], 'wb').write(data[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + data[2:])
PY

prefix=$build/wine-measure
[ -d "$prefix/drive_c" ] || { [ -d "$build/wine-template/drive_c" ] && cp -a "$build/wine-template" "$prefix"; }
wine_env_start "$prefix" 1024x768
(cd "$build/windows" && timeout 300 wine ./saver_change_bench.exe "Z:$work/report.txt" "$repeat" "$interval" \
  "Z:$work/camera24.jpg" "Z:$work/plain24.jpg" "Z:$work/photo.jpg" "Z:$work/picture.png")
# One process per file: the peak working set only ever grows, so an earlier file would hide a
# later one's growth.
for f in camera24.jpg plain24.jpg photo.jpg picture.png; do
  (cd "$build/windows" && timeout 300 wine ./picture_memory_probe.exe "Z:$work/memory-$f.txt" "Z:$work/$f")
  cat "$work/memory-$f.txt" >> "$work/memory.txt"
done
wine_env_stop
cat "$work/report.txt"
tr -d '\r' < "$work/memory.txt" | awk -F '\t' '{ n = split($1, p, "/"); printf "memory %s loaded=%d ms=%.1f decoded=%dx%d peak_growth_kb=%d decoded_kb=%d\n", p[n], $2, $3, $4, $5, $7 - $6, $4 * $5 * 4 / 1024 }'

for f in camera24.jpg plain24.jpg photo.jpg picture.png; do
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
  ours=$(grep "^change Z:$work/$f " "$work/report.txt" | sed -n 's/.* median_ms=\([0-9.]*\).*/\1/p')
  [ -n "$ours" ] && awk -v f="$f" -v o="$ours" -v m="$median" 'BEGIN { printf "ratio %s change/convert=%.2f\n", f, o / (m / 10) }'
done
