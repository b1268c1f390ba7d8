#!/usr/bin/env bash
# Measures the screensaver under Wine against the desktop snow alone: the real Glimmerfall.exe
# once with "/s" (COUNT flakes, the slideshow of a folder of 4000 x 3000 JPEGs made here, the
# clock and the frame as stored by default, the default change interval) and once with "-bg"
# (the same flakes at the same speed on the desktop, no clock, no ticker bar). Each run has its
# own Xvfb; the CPU time of the program, of the X server and of our prefix's wineserver (from
# /proc/<pid>/stat, sampled from WARMUP seconds after the start) is divided by the wall time
# between the samples. The two alternate ROUNDS times (with OTHER_EXE, for example a build of
# an older commit, its two runs follow in each round), so that the machine's load falls on all
# alike; medians and the ratios screensaver / desktop snow are printed at the end.
# Usage: bench/screensaver_wine_measure.sh [SECONDS] [ROUNDS] [COUNT] [SPEED] [OTHER_EXE]
#        (defaults 20, 3, 100, 20, none; WARMUP in the environment, default 5)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
seconds=${1:-20}
rounds=${2:-3}
count=${3:-100}
speed=${4:-20}
other=${5:-}
warmup=${WARMUP:-5}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Camera-sized photos: a plasma of each seed blown up to 12 megapixels.
mkdir -p "$out/pictures"
for seed in 3 7 11 19; do
  convert -size 1000x750 -seed "$seed" plasma:fractal -blur 0x1 -resize 4000x3000\! -quality 90 \
    "$out/pictures/photo_$seed.jpg"
done
folder=$(printf 'Z:%s' "$out/pictures" | sed 's|/|\\\\|g')

# Every value either run reads, written before each run (the prefix is shared with the other
# measure scripts, which leave their own values behind).
settings() {  # screensaver|desktop
  local on=0
  [ "$1" = desktop ] && on=1
  cat <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Brightmoor\\Glimmerfall\\Flock]
"run"="$on"
"cnt"="$count"
"time"="$speed"
"fall_mode"="0"
"FLC_NEU"="Glaskugel (24)"
"deak_mode"="0"

[HKEY_CURRENT_USER\\Software\\Brightmoor\\Glimmerfall\\Ticker]
"show"="0"

[HKEY_CURRENT_USER\\Software\\Brightmoor\\Glimmerfall\\Uhr]
"Show"="0"

[HKEY_CURRENT_USER\\Software\\Brightmoor\\Glimmerfall\\BSS]
"bs_flock"="1"
"bs_uhr"="1"
"bs_ticker"="0"
"bs_bg_img"="1"
"bs_bg_img_rahmen"="1"
"Bildertausch"="2"
"Bilder"="0"
"UseImgFolder"="1"
"ImgFolder"="$folder"

[HKEY_CURRENT_USER\\Software\\Brightmoor\\Glimmerfall\\Download]
"Bilder"="0"
EOF
}

run_one() {  # label mode exe
  local label=$1 mode=$2 exe=$3
  wine_env_start "$prefix" 1280x1024
  settings "$mode" > "$out/settings.reg"
  timeout 60 wine regedit /S "Z:$out/settings.reg" >/dev/null 2>&1
  local switch=-bg
  [ "$mode" = screensaver ] && switch=/s
  (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" "$switch") >/dev/null 2>&1 &
  local pid=$!
  sleep "$warmup"
  local server p0 x0 s0 t0 p1 x1 s1 t1
  server=$(own_wineserver)
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$WINE_ENV_XVFB"); s0=$(cpu_ticks "$server"); t0=$(now_ms)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$WINE_ENV_XVFB"); s1=$(cpu_ticks "$server"); t1=$(now_ms)
  # A screensaver that ended early (a mouse move, a crash) measured nothing.
  local alive=yes
  [ "$p1" = 0 ] && alive=no
  wine_env_stop
  wait "$pid" 2>/dev/null
  awk -v l="$label" -v a="$alive" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) \
      -v hz="$clk" 'BEGIN {
    w /= 1000
    printf "%-18s program %.3f  Xvfb %.3f  wineserver %.3f  chain %.3f CPU-s/s%s\n",
      l, p / hz / w, x / hz / w, s / hz / w, (p + x + s) / hz / w, a == "yes" ? "" : "  (ended early)" }' |
    tee -a "$out/all.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  run_one ours-desktop desktop "$build/windows/Glimmerfall.exe"
  run_one ours-screensaver screensaver "$build/windows/Glimmerfall.exe"
  if [ -n "$other" ]; then
    run_one other-desktop desktop "$other"
    run_one other-screensaver screensaver "$other"
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() {  # label field
  grep "^$1 " "$out/all.txt" | grep -v 'ended early' | sed "s/.* $2 \([0-9.]*\).*/\1/" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
for who in ours other; do
  dc=$(median "$who-desktop" chain); sc=$(median "$who-screensaver" chain)
  dx=$(median "$who-desktop" Xvfb); sx=$(median "$who-screensaver" Xvfb)
  [ -z "$dc" ] || [ -z "$sc" ] && continue
  awk -v w="$who" -v dc="$dc" -v sc="$sc" -v dx="$dx" -v sx="$sx" 'BEGIN {
    printf "%-6s median chain: screensaver %.3f  desktop snow %.3f  ratio %.2f x;  Xvfb %.3f / %.3f  ratio %.2f x\n",
      w, sc, dc, sc / dc, sx, dx, (dx > 0 ? sx / dx : 0) }'
done
