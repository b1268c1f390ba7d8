#!/usr/bin/env bash
# Measures the screensaver under Wine against the desktop snow alone: the real Glimmerfall.exe
# once with "/s" (COUNT flakes, the slideshow of a folder of 4000 x 3000 JPEGs made here, the
# clock and the frame as stored by default, the default change interval) and once with "-bg"
# (the same flakes at the same speed on the desktop, no clock, no ticker bar). Each run has its
# own Xvfb; the CPU time of the program, of the X server and of our prefix's wineserver (from
# /proc/<pid>/stat, sampled from WARMUP seconds after the start) is divided by the wall time
# between the samples, and set beside the work done: the window moves per second. The two
# alternate ROUNDS times (with OTHER_EXE, for example a build of an older commit, its two runs
# follow in each round), so that the machine's load falls on all alike; medians and the ratios
# screensaver / desktop snow are printed at the end.
# The root's pointer is hidden (GLIMMERFALL_MEASURE_CURSOR=drawn draws it). With FLOOR=1 each
# round also runs saver_floor.exe (the flakes alone) over the bare desktop, a plain black window,
# a layered black backdrop, the backdrop with a framed picture and a clock ("picture": what the
# screensaver shows), and in the desktop snow's rhythm; the ratios of ours to those floors, and of
# the two floors of the two workloads, are printed too.
# With PIN=N the program, its wineserver and the X server all run on CPU N. Under a virtual
# machine most of a Wine round trip's cost is then the wake-up of the other side on another CPU,
# which depends on how idle that CPU was; on one CPU each wake-up is a plain task switch, so the
# figures follow the work done rather than the machine's load.
# Usage: bench/screensaver_wine_measure.sh [SECONDS] [ROUNDS] [COUNT] [SPEED] [OTHER_EXE]
#        (defaults 20, 3, 100, 20, none; WARMUP, FLOOR and PIN in the environment, default 5,
#        off, off)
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
  # The work done: the window moves the X server carries out, counted by a client that listens
  # to the root window (connected now, while the server is idle: a busy server can keep a new
  # client waiting). Under load the flake timer cannot keep its rate, so the CPU figures alone
  # would compare different amounts of work.
  stdbuf -oL xev -root -event substructure > "$out/events.txt" 2>/dev/null &
  local listener=$!
  settings "$mode" > "$out/settings.reg"
  timeout 60 wine regedit /S "Z:$out/settings.reg" >/dev/null 2>&1
  if [ "$mode" = desktop ] || [ "$mode" = screensaver ]; then
    local switch=-bg
    [ "$mode" = screensaver ] && switch=/s
    (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" "$switch") >/dev/null 2>&1 &
  else  # the floor: saver_floor.exe in one of its variants
    (cd "$(dirname "$exe")" && exec wine ./saver_floor.exe "$count" "$speed" $((warmup + seconds + 5)) \
      "Z:$out/floor.txt" "$mode") >/dev/null 2>&1 &
  fi
  local pid=$!
  # Once the program is connected (the server resets the root cursor when its last client
  # leaves): see set_pointer in wine_measure_common.sh.
  sleep 2
  set_pointer "${GLIMMERFALL_MEASURE_CURSOR:-hidden}"
  # The chain alone goes onto the CPU (all threads, and the threads they make later); the
  # measuring clients stay off it, where the busy chain would starve them.
  if [ -n "${PIN:-}" ]; then
    local p
    for p in "$pid" "$WINE_ENV_XVFB" "$(own_wineserver)"; do [ -n "$p" ] && taskset -acp "$PIN" "$p" >/dev/null; done
  fi
  sleep $((warmup > 2 ? warmup - 2 : 0))
  local server p0 x0 s0 t0 p1 x1 s1 t1
  server=$(own_wineserver)
  local moves0 moves
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$WINE_ENV_XVFB"); s0=$(cpu_ticks "$server"); t0=$(now_ms)
  moves0=$(grep -c '^ConfigureNotify event' "$out/events.txt")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$WINE_ENV_XVFB"); s1=$(cpu_ticks "$server"); t1=$(now_ms)
  moves=$(($(grep -c '^ConfigureNotify event' "$out/events.txt") - moves0))
  kill "$listener" 2>/dev/null; wait "$listener" 2>/dev/null
  # A screensaver that ended early (a mouse move, a crash) measured nothing.
  local alive=yes
  [ "$p1" = 0 ] && alive=no
  wine_env_stop
  wait "$pid" 2>/dev/null
  awk -v l="$label" -v a="$alive" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v w=$((t1 - t0)) \
      -v hz="$clk" -v m="$moves" 'BEGIN {
    w /= 1000; c = (p + x + s) / hz / w
    printf "%-18s program %.3f  Xvfb %.3f  wineserver %.3f  chain %.3f CPU-s/s  moves/s %d  per-move %.0f CPU-us%s\n",
      l, p / hz / w, x / hz / w, s / hz / w, c, m / w, (m > 0 ? c / (m / w) * 1e6 : 0), a == "yes" ? "" : "  (ended early)" }' |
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
  if [ -n "${FLOOR:-}" ]; then
    for v in none black backdrop picture snow; do run_one "floor-$v" "$v" "$build/windows/saver_floor.exe"; done
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() {  # label field
  grep "^$1 " "$out/all.txt" | grep -v 'ended early' | sed "s|.* $2 \([0-9.]*\).*|\1|" | median_lines
}
for v in none black backdrop picture snow; do
  c=$(median "floor-$v" chain); mv=$(median "floor-$v" moves/s); pm=$(median "floor-$v" per-move)
  [ -n "$c" ] && echo "floor  median $v: chain $c CPU-s/s  moves/s $mv  per-move $pm CPU-us"
done
for who in ours other; do
  dc=$(median "$who-desktop" chain); sc=$(median "$who-screensaver" chain)
  dx=$(median "$who-desktop" Xvfb); sx=$(median "$who-screensaver" Xvfb)
  dm=$(median "$who-desktop" moves/s); sm=$(median "$who-screensaver" moves/s)
  dp=$(median "$who-desktop" per-move); sp=$(median "$who-screensaver" per-move)
  [ -z "$dc" ] || [ -z "$sc" ] && continue
  awk -v w="$who" -v dc="$dc" -v sc="$sc" -v dx="$dx" -v sx="$sx" -v dm="$dm" -v sm="$sm" -v dp="$dp" -v sp="$sp" 'BEGIN {
    printf "%-6s median chain: screensaver %.3f  desktop snow %.3f  ratio %.2f x;  Xvfb %.3f / %.3f  ratio %.2f x\n",
      w, sc, dc, sc / dc, sx, dx, (dx > 0 ? sx / dx : 0)
    printf "%-6s median work: screensaver %d moves/s  desktop snow %d;  CPU per move %.0f / %.0f us  ratio %.2f x\n",
      w, sm, dm, sp, dp, (dp > 0 ? sp / dp : 0) }'
done
# The same visible work done the least way: ours against the floors of its two workloads, and
# the floors against each other (what the row's ratio is when nothing but the flakes, the picture
# and the clock cost).
fp=$(median floor-picture chain); fd=$(median floor-snow chain)
fpm=$(median floor-picture per-move); fdm=$(median floor-snow per-move)
sc=$(median ours-screensaver chain); dc=$(median ours-desktop chain)
sp=$(median ours-screensaver per-move); dp=$(median ours-desktop per-move)
if [ -n "$fp" ] && [ -n "$fd" ] && [ -n "$sc" ] && [ -n "$dc" ]; then
  awk -v fp="$fp" -v fd="$fd" -v fpm="$fpm" -v fdm="$fdm" -v sc="$sc" -v dc="$dc" -v sp="$sp" -v dp="$dp" 'BEGIN {
    printf "floors: screensaver %.3f / desktop snow %.3f CPU-s/s  ratio %.2f x;  per move %.0f / %.0f us  ratio %.2f x\n",
      fp, fd, fp / fd, fpm, fdm, fpm / fdm
    printf "ours / floor: screensaver %.2f x (per move %.2f x);  desktop snow %.2f x (per move %.2f x)\n",
      sc / fp, sp / fpm, dc / fd, dp / fdm }'
fi
