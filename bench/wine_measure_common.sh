# Sourced by the bench/*_wine_measure.sh scripts once `root`, `build` and `prefix` are set: the
# Wine environment, the measuring prefix (a copy of the test template) and the CPU samples.
source "$root/scripts/wine-env.sh"
[ -d "$prefix/drive_c" ] || { [ -d "$build/wine-template/drive_c" ] && cp -a "$build/wine-template" "$prefix"; }
clk=$(getconf CLK_TCK)

# User and system time of a process in clock ticks (0 when it is gone).
cpu_ticks() {
  if [ -n "$1" ] && [ -r "/proc/$1/stat" ]; then awk '{print $14 + $15}' "/proc/$1/stat"; else echo 0; fi
}
now_ms() { date +%s%3N; }
# The wineserver of our own prefix (other prefixes may have theirs running).
own_wineserver() {
  local p
  for p in $(pgrep wineserver); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}
