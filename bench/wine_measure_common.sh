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
# The median of the numbers on standard input, one per line (of an even count the upper one);
# nothing when there are none.
median_lines() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
# The wineserver of our own prefix (other prefixes may have theirs running).
own_wineserver() {
  local p
  for p in $(pgrep wineserver); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}

# Xvfb draws the pointer in software. Once the cursor under the pointer has changed (the first
# time any window passes the pointer) it unions every later drawing into a damage region that
# is never emptied, which can cost the X server more than the work measured; whether and when
# that happens depends on where the windows happen to move. "hidden" gives the root an empty
# cursor, so that the pointer is never drawn (as with a hardware cursor); "drawn" gives it an
# arrow, so that the tracking runs alike in every run. Call it while a client is connected: the
# server resets the root cursor when its last client leaves.
set_pointer() {  # hidden | drawn
  if [ "$1" = drawn ]; then
    xsetroot -cursor_name left_ptr
    return
  fi
  local bits
  bits=$(mktemp)
  printf '#define e_width 8\n#define e_height 1\n#define e_x_hot 0\n#define e_y_hot 0\nstatic char e_bits[] = {\n  0x00};\n' >"$bits"
  xsetroot -cursor "$bits" "$bits"
  rm -f "$bits"
}
