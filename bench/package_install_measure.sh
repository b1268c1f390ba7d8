#!/usr/bin/env bash
# Measures a full install of a package with 64 pictures of 1 MB under Wine (from "Install" until
# the install dialog is gone) against `cp -r` of the same bytes (the pictures and the package)
# on the host in the same run. Usage: bench/package_install_measure.sh [REPEAT]   (default 5)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
repeat=${1:-5}
source "$root/scripts/wine-env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$build/wine-measure
[ -d "$prefix/drive_c" ] || cp -a /work/main/build/wine-template "$prefix"
wine_env_start "$prefix"
(cd "$build/windows" && timeout 600 wine ./package_install_bench.exe "Z:$work/report.txt" "$repeat" \
  "Z:$build/windows/Glimmerfall.exe" "Z:$work")
wine_env_stop
cat "$work/report.txt"

mkdir -p "$work/source"
mv "$work/Bilder" "$work/source/" && cp "$build/windows/Glimmerfall.exe" "$work/source/"
times=()
for i in $(seq 1 "$repeat"); do
  sync
  s=$(date +%s%N)
  cp -r "$work/source" "$work/copy$i"
  e=$(date +%s%N)
  times+=($(( (e - s) / 100000 )))
  rm -rf "$work/copy$i"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | sed -n "$(( (repeat + 1) / 2 ))p")
min=$(printf '%s\n' "$sorted" | head -n1)
bytes=$(du -sb "$work/source" | cut -f1)
awk -v m="$median" -v n="$min" -v b="$bytes" 'BEGIN { printf "cp -r bytes=%d median_ms=%.1f min_ms=%.1f\n", b, m / 10, n / 10 }'
