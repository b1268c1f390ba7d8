#!/usr/bin/env bash
# Measures a full install of a package with 64 pictures of 1 MB under Wine, from "Install" until
# the install dialog is gone, against the same bytes copied by `cp -r` on the host and against
# floor programs under Wine (tests/wine/programs/package_copy_floor.cpp): a CopyFileA per file;
# one package read with ReadFile into files written with WriteFile; the six shell links an
# install saves, saved the same way; those two at once; and the end of the install dialog alone
# (hidden and destroyed, as a modal dialog ends). All write to the same file system.
# ROUNDS rounds interleave ours (and, when given, another Glimmerfall.exe as the installer, for
# example a build of an older commit), the floors and cp -r, so that the machine's load falls on
# all alike. Wall time is the program's own clock; CPU is from /proc/<pid>/stat from the moment
# it is told to go until it ends: the installing (or copying) process, our wineserver and the X
# server (processes a link save starts are not counted), and user + system time of cp.
# Usage: bench/package_install_measure.sh [ROUNDS] [OTHER_EXE]   (defaults 3, none)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
rounds=${1:-3}
other=${2:-}
prefix=$build/wine-measure
source "$root/bench/wine_measure_common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win_work="Z:${work//\//\\}"
exec {pause_fd}<> <(:)  # read -t on it waits without a process per wait

# The Wine process of our prefix whose command line holds $1 (not the launchers around it).
find_process() {
  local p
  for p in $(pgrep -f -- "$1"); do
    case $(readlink "/proc/$p/exe" 2>/dev/null) in *wine*) ;; *) continue ;; esac
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}

# Runs one measured job: waits for $work/ready, reads the counters, makes $work/go, follows the
# process named by PATTERN until it ends, then (ours) waits for $work/finished and makes $work/ack.
# Appends "LABEL cpu_ms process server xserver" to $work/cpu.txt. Usage: measure LABEL PATTERN COMMAND...
measure() {
  local label=$1 pattern=$2; shift 2
  rm -f "$work/ready" "$work/go" "$work/finished" "$work/ack"
  (cd "$build/windows" && exec "$@") >/dev/null 2>&1 &
  local launcher=$! i
  for i in $(seq 1 6000); do [ -e "$work/ready" ] && break; read -t 0.01 -u "$pause_fd"; done
  local pid server p0 s0 x0 p1 s1 x1 stat
  pid=$(find_process "$pattern")
  if [ -z "$pid" ]; then
    echo "$label: no process for '$pattern' (did it start?)" >&2
    : >"$work/go"; : >"$work/ack"
    wait "$launcher"
    echo "$label failed failed failed failed" >>"$work/cpu.txt"
    return
  fi
  server=$(own_wineserver)
  p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$server"); x0=$(cpu_ticks "$WINE_ENV_XVFB")
  p1=$p0
  : >"$work/go"
  # The last reading before the process is gone holds its exited threads too.
  while read -r -a stat 2>/dev/null <"/proc/$pid/stat"; do
    p1=$(( stat[13] + stat[14] ))
    read -t 0.002 -u "$pause_fd"
  done
  case $label in
    floor_*) ;;
    *) for i in $(seq 1 3000); do [ -e "$work/finished" ] && break; read -t 0.01 -u "$pause_fd"; done ;;
  esac
  s1=$(cpu_ticks "$server"); x1=$(cpu_ticks "$WINE_ENV_XVFB")
  : >"$work/ack"
  wait "$launcher" || echo "$label: $* ended with $?" >&2
  echo "$label $(( (p1 - p0 + s1 - s0 + x1 - x0) * 1000 / clk )) $(( (p1 - p0) * 1000 / clk ))" \
    "$(( (s1 - s0) * 1000 / clk )) $(( (x1 - x0) * 1000 / clk ))" >>"$work/cpu.txt"
}

wine_env_start "$prefix"
(cd "$build/windows" && timeout 600 wine ./package_install_bench.exe prepare "$win_work" \
  "Z:$build/windows/Glimmerfall.exe") || { echo "the package could not be made" >&2; exit 1; }
mkdir -p "$work/source"
mv "$work/Bilder" "$work/source/" && cp "$build/windows/Glimmerfall.exe" "$work/source/"
echo "package $(stat -c %s "$work/Gruss_SFX.exe") bytes; cp -r and the floors copy $(du -sb "$work/source" | cut -f1) bytes"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
TIMEFORMAT='%R %U %S'
installer_of() { [ "$1" = ours ] && echo "Z:$build/windows/Glimmerfall.exe" || echo "Z:$other"; }
for r in $(seq 1 "$rounds"); do
  for label in ours ${other:+other}; do
    : >"$work/report.txt"
    measure "$label" "-install+" timeout 120 wine ./package_install_bench.exe install "$win_work" \
      "$(installer_of "$label")" "C:\\InstallBench\\$label$r" "$win_work\\report.txt"
    ms=$(sed -n 's/install_ms=\([0-9.]*\).*/\1/p' "$work/report.txt")
    echo "$label ${ms:-failed}" >>"$work/wall.txt"
  done
  for mode in copy extract links extract+links dialog; do
    : >"$work/report.txt"
    measure "floor_$mode" "package_copy_floor" timeout 120 wine ./package_copy_floor.exe "$mode" "$win_work" \
      "C:\\Floor_$mode$r" "$win_work\\report.txt"
    ms=$(sed -n "s/${mode}_ms=\([0-9.]*\).*/\1/p" "$work/report.txt")
    echo "floor_$mode ${ms:-failed}" >>"$work/wall.txt"
    rm -rf "$prefix/drive_c/Floor_$mode$r"
  done
  sync
  { time cp -r "$work/source" "$work/copy$r"; } 2>"$work/cp.txt"
  read -r real user sys <"$work/cp.txt"
  echo "cp $(awk -v r="$real" 'BEGIN { print r * 1000 }')" >>"$work/wall.txt"
  echo "cp $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d %d 0 0", (u + s) * 1000, (u + s) * 1000 }')" >>"$work/cpu.txt"
  rm -rf "$work/copy$r"
done
wine_env_stop
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "runs (label wall_ms; label cpu_ms process wineserver Xvfb):"
paste -d' ' "$work/wall.txt" <(cut -d' ' -f2- "$work/cpu.txt") | sed 's/^/  /'
col() { awk -v l="$1" -v c="$2" '$1 == l && $c ~ /^[0-9.]+$/ { print $c }' "$3" | median_lines; }
cp_wall=$(col cp 2 "$work/wall.txt"); cp_cpu=$(col cp 2 "$work/cpu.txt")
for label in ours other floor_copy floor_extract floor_links floor_extract+links floor_dialog cp; do
  w=$(col "$label" 2 "$work/wall.txt")
  [ -z "$w" ] && continue
  awk -v l="$label" -v w="$w" -v c="$(col "$label" 2 "$work/cpu.txt")" -v p="$(col "$label" 3 "$work/cpu.txt")" \
      -v s="$(col "$label" 4 "$work/cpu.txt")" -v x="$(col "$label" 5 "$work/cpu.txt")" \
      -v cw="$cp_wall" -v cc="$cp_cpu" 'BEGIN {
    printf "%-19s median wall %6.1f ms (%.2f x cp -r)  CPU %4d ms (%.2f x cp -r; process %d, wineserver %d, Xvfb %d)\n",
      l, w, w / cw, c, c / cc, p, s, x }'
done
