#!/usr/bin/env bash
# Measures under Wine the start and the memory of the real Glimmerfall.exe with the desktop it
# shows at start (100 flakes, the clock, the tray icon; main window hidden with "-bg", no ticker
# bar) against the floor, snow_baseline.exe with "desktop" (the same visible windows and nothing
# else). Per start: the milliseconds from the launch until the first window of the program is
# viewable on the X display, and SAMPLE seconds after the launch the resident memory (VmRSS) and
# the private memory (Private_Clean + Private_Dirty of /proc/<pid>/smaps_rollup) of the Wine
# process. Each program starts alone on its own Xvfb with a warmed prefix; floor, ours (and,
# when given, another Glimmerfall.exe, for example a build of an older commit) alternate ROUNDS
# times in one run. Prints each start and the medians with the ratios to the floor.
# Usage: bench/startup_wine_measure.sh [ROUNDS] [OTHER_EXE] [SAMPLE]   (defaults 3, none, 8)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
rounds=${1:-3}
other=${2:-}
sample=${3:-8}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The Wine process of a program started from this script with our prefix.
wine_process_of() {  # exe-name
  local p
  for p in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}
viewable_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

run_one() {  # label exe argument...
  local label=$1 exe=$2
  shift 2
  wine_env_start "$prefix" 1280x1024
  # A first start warms the prefix (its services), and a program with a window of its own keeps
  # Wine's desktop process running (the first program with windows waits some 300 ms for it
  # to start, and it ends soon after its last such client), so that each measured start finds
  # both running, as on a desktop where the user is logged in.
  timeout 60 wine cmd /c exit >/dev/null 2>&1
  rm -f "$out/holder.txt"
  (cd "$build/windows" && exec wine ./dll_load_probe.exe 3600 "Z:$out/holder.txt") >/dev/null 2>&1 &
  local holder=$! i
  for i in $(seq 1 2000); do [ -s "$out/holder.txt" ] && break; sleep 0.01; done
  local key='HKCU\Software\Brightmoor\Glimmerfall'
  wine reg add "$key\\Flock" /v cnt /t REG_SZ /d 100 /f >/dev/null 2>&1
  wine reg add "$key\\Uhr" /v Show /t REG_SZ /d 1 /f >/dev/null 2>&1
  wine reg add "$key\\Ticker" /v show /t REG_SZ /d 0 /f >/dev/null 2>&1
  local before first=timeout n t0
  before=$(viewable_windows)
  t0=$(now_ms)
  (cd "$(dirname "$exe")" && exec wine "./$(basename "$exe")" "$@") >/dev/null 2>&1 &
  local launcher=$!
  for i in $(seq 1 1000); do
    n=$(viewable_windows)
    [ "$n" -gt "$before" ] && { first=$(( $(now_ms) - t0 )); break; }
    sleep 0.005
  done
  local rest=$(( sample * 1000 - ($(now_ms) - t0) ))
  [ "$rest" -gt 0 ] && sleep "$(awk -v ms="$rest" 'BEGIN { printf "%.3f", ms / 1000 }')"
  local pid rss private
  pid=$(wine_process_of "$(basename "$exe")")
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null)
  private=$(awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' "/proc/$pid/smaps_rollup" 2>/dev/null)
  wine_env_stop
  wait "$launcher" "$holder" 2>/dev/null
  echo "$label $first ${rss:-0} ${private:-0}" | tee -a "$out/all.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "label first-window-ms rss-KB private-KB"
for r in $(seq 1 "$rounds"); do
  run_one floor "$build/windows/snow_baseline.exe" 100 20 3600 "Z:$out/floor.txt" desktop
  run_one ours "$build/windows/Glimmerfall.exe" -bg
  [ -n "$other" ] && run_one other "$other" -bg
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
column_median() { grep "^$1 " "$out/all.txt" | awk -v c="$2" '$c != "timeout" {print $c}' | median_lines; }
floor_first=$(column_median floor 2)
floor_rss=$(column_median floor 3)
floor_private=$(column_median floor 4)
for l in floor ours other; do
  grep -q "^$l " "$out/all.txt" || continue
  awk -v l="$l" -v f="$(column_median "$l" 2)" -v r="$(column_median "$l" 3)" -v p="$(column_median "$l" 4)" \
    -v ff="$floor_first" -v fr="$floor_rss" -v fp="$floor_private" 'BEGIN {
    printf "%-6s median first window %d ms (%.2f x)  resident %.1f MB (%.2f x)  private %.1f MB (%.2f x)\n",
      l, f, f / ff, r / 1024, r / fr, p / 1024, p / fp }'
done
