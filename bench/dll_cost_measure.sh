#!/usr/bin/env bash
# Measures under Wine what each system DLL the program imports costs when it is loaded: a probe
# that shows one window loads the DLL alone (dll_load_probe.exe), and the probe's resident and
# private memory (from /proc/<pid>/smaps_rollup) and the time of the load are compared with the
# probe that loads nothing. "all" loads every DLL of the list together. The probes alternate
# ROUNDS times on one display; medians are printed with the growth over "none".
# Usage: bench/dll_cost_measure.sh [ROUNDS] [DLL...]   (defaults 3 and the program's imports)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
rounds=${1:-3}
shift || true
dlls=("$@")
[ ${#dlls[@]} -eq 0 ] && dlls=(comctl32 comdlg32 msimg32 shell32 ole32 oleaut32 ws2_32 secur32 crypt32)
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
out=$(mktemp -d)
trap 'wine_env_stop; rm -rf "$out"' EXIT
probe=$build/windows/dll_load_probe.exe

# The Wine process of a program started from this script with our prefix.
wine_process_of() {  # exe-name
  local p
  for p in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}

run_one() {  # label dll...
  local label=$1
  shift
  rm -f "$out/result.txt"
  (cd "$(dirname "$probe")" && exec wine "./$(basename "$probe")" 3 "Z:$out/result.txt" "$@") >/dev/null 2>&1 &
  local launcher=$! i
  for i in $(seq 1 2000); do [ -s "$out/result.txt" ] && break; sleep 0.01; done
  sleep 0.3
  local pid rss private ms
  pid=$(wine_process_of dll_load_probe.exe)
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null)
  private=$(awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' "/proc/$pid/smaps_rollup" 2>/dev/null)
  ms=$(sed -n 's/^ms=\([0-9.]*\).*/\1/p' "$out/result.txt")
  wait "$launcher" 2>/dev/null
  echo "$label ${rss:-0} ${private:-0} ${ms:-0}" | tee -a "$out/all.txt"
}

wine_env_start "$prefix" 1280x1024
# Wine's own processes of the prefix run before the first probe.
timeout 60 wine cmd /c exit >/dev/null 2>&1
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  run_one none
  for d in "${dlls[@]}"; do run_one "$d" "$d.dll"; done
  run_one all "${dlls[@]/%/.dll}"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
column_median() { grep "^$1 " "$out/all.txt" | awk -v c="$2" '{print $c}' | median_lines; }
base_rss=$(column_median none 2)
base_private=$(column_median none 3)
printf '%-10s %9s %9s %12s %12s %8s\n' dll "rss KB" "private KB" "+rss KB" "+private KB" "load ms"
for l in none "${dlls[@]}" all; do
  rss=$(column_median "$l" 2)
  private=$(column_median "$l" 3)
  ms=$(column_median "$l" 4)
  printf '%-10s %9d %9d %12d %12d %8s\n' "$l" "$rss" "$private" $((rss - base_rss)) $((private - base_private)) "$ms"
done
