#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests: the native suite, then the Wine suite.
# Usage: test.sh [FILTER]
#   no FILTER      every part
#   native | wine | two-monitors   one part (wine: the one-monitor pass with the executable check)
#   Suite          one test suite, wherever it is (native or Wine)
#   'Suite.Na*'    a googletest filter, applied to every part ("A.*:B.x", "-A.*" as googletest)
# Counts come from the googletest XML reports. The Wine suite runs one test suite per Wine
# process, each with its own time limit, so a hang loses only that suite's report and is
# named. A skipped test is not a pass: it is listed, and it is a failure unless its message says
# "Expected skip:" (scripts/gtest_report.py). Prints a summary line per part, the failed and
# skipped tests, and, last, "N passed, N failed" (", N skipped" when any were); exits non-zero
# on a failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
filter=${1:-}
part=all
case $filter in
  "") ;;
  native | wine | two-monitors) part=$filter; filter= ;;
  *[.*?:-]*) ;;
  *) filter="$filter.*" ;;
esac
# A googletest filter that names no test anywhere is a mistake worth a failure.
matched=0
build=${GLIMMERFALL_BUILD:-$root/build}
export GLIMMERFALL_BUILD=$build
# Seconds one Wine test suite may take.
suite_limit=${GLIMMERFALL_SUITE_SECONDS:-300}

results=$build/test-results
rm -rf "$results" && mkdir -p "$results"

# Quiet when all is well; the whole output when a step fails.
step() {
  local name=$1 log=$results/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "$name failed"
    echo "0 passed, 1 failed"
    exit 1
  fi
}
step setup bash "$root/scripts/setup.sh"
case $part in
  native) step build bash "$root/scripts/build.sh" native ;;
  wine | two-monitors) step build bash "$root/scripts/build.sh" windows ;;
  *) step build bash "$root/scripts/build.sh" native windows ;;
esac

total_passed=0
total_failed=0
total_skipped=0
failures=()
skips=()

# Adds the counts of googletest XML reports to the totals and remembers the failed and the
# skipped tests.
count_reports() {
  local name=$1 passed failed skipped kind line
  shift
  {
    read -r passed failed skipped
    while read -r kind line; do
      if [ "$kind" = skipped ]; then skips+=("$name: $line"); else failures+=("$name: $line"); fi
    done
  } < <(python3 "$root/scripts/gtest_report.py" "$@")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
}

# Failed tests of one report (0 when it cannot be read: that is counted elsewhere).
report_failures() {
  python3 "$root/scripts/gtest_report.py" "$1" | head -n 1 | cut -d' ' -f2
}

# "N passed, N failed" and ", N skipped" when there were any.
counts() {
  local line="$1 passed, $2 failed"
  [ "$3" -gt 0 ] && line+=", $3 skipped"
  echo "$line"
}

# The summary line of a part: what was counted since `part_start`.
part_start() { part_passed=$total_passed; part_failed=$total_failed; part_skipped=$total_skipped; }
part_end() {
  echo "$1: $(counts $((total_passed - part_passed)) $((total_failed - part_failed)) \
    $((total_skipped - part_skipped)))"
}

# The tests of a googletest program's listing (--gtest_list_tests), one "Suite.Name" a line.
list_names() {
  tr -d '\r' | sed 's/  *#.*$//' | awk '/^[^ ]/ { suite = $1; next } /^  / { print suite $1 }'
}

# One failure that no report holds (a crash, a hang, a check outside googletest).
count_failure() {
  failures+=("$1")
  total_failed=$((total_failed + 1))
}

# The test that a googletest log started last and never finished.
last_started() {
  tr -d '\r' <"$1" | sed -n 's/^\[ RUN      \] //p' | tail -n 1
}

native_tests=$build/native/glimmerfall_native_tests
native_args=()
[ -n "$filter" ] && native_args=(--gtest_filter="$filter")
if [ "$part" = all ] || [ "$part" = native ]; then
  if [ -n "$filter" ] && [ -z "$("$native_tests" "${native_args[@]}" --gtest_list_tests | list_names)" ]; then
    : # The filter names no native test: the part is left out.
  else
    matched=1
    echo "== native suite"
    part_start
    timeout 600 "$native_tests" "${native_args[@]}" --gtest_output="xml:$results/native.xml" \
      >"$results/native.log" 2>&1
    rc=$?
    if [ -f "$results/native.xml" ]; then
      count_reports native "$results/native.xml"
      if [ "$rc" -ne 0 ] && [ "$(report_failures "$results/native.xml")" = 0 ]; then
        count_failure "native: exit code $rc with no failed test (see $results/native.log)"
      fi
    else
      tail -n 30 "$results/native.log"
      count_failure "native: no report, exit code $rc; last started: $(last_started "$results/native.log")"
    fi
    part_end native
  fi
fi

# Prints the summary and exits: failed when anything failed or the filter matched nothing.
finish() {
  if [ "$matched" = 0 ]; then
    count_failure "no test matches the filter '${1:-$filter}'"
  fi
  if ((${#failures[@]})); then
    echo "== failed"
    printf '%s\n' "${failures[@]}"
  fi
  if ((${#skips[@]})); then
    echo "== skipped"
    printf '%s\n' "${skips[@]}"
  fi
  counts "$total_passed" "$total_failed" "$total_skipped"
  [ "$total_failed" -eq 0 ]
  exit
}
[ "$part" = native ] && finish

if [ "$part" != two-monitors ] && [ -z "$filter" ]; then
echo "== executable"
# One file that names nothing but DLLs every Windows has, loaded at start or delay-loaded; and
# the delay-loaded ones (cmake/windows.cmake says why) are not imported at start as well.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|msimg32|shell32|shlwapi|ole32|oleaut32|advapi32|ws2_32|secur32|crypt32|winmm|version|msvcrt|uxtheme|imm32)\.dll$'
named=$(python3 "$root/scripts/pe_imports.py" "$build/windows/Glimmerfall.exe" | tr 'A-Z' 'a-z')
imports=$(printf '%s\n' "$named" | sed -n 's/^import //p')
delayed=$(printf '%s\n' "$named" | sed -n 's/^delay //p')
foreign=$(printf '%s\n' $imports $delayed | grep -v -E "$system_dlls" || true)
eager=$(printf '%s\n' $delayed | grep -x -F "$imports" || true)
if [ -z "$foreign" ] && [ -z "$eager" ] && [ -n "$imports" ] && [ -n "$delayed" ]; then
  echo "executable: 1 passed, 0 failed"; total_passed=$((total_passed + 1))
elif [ -n "$eager" ]; then
  echo "executable: 0 passed, 1 failed"
  count_failure "executable: Glimmerfall.exe imports delay-loaded DLLs at start: $(echo $eager)"
else
  echo "executable: 0 passed, 1 failed"
  count_failure "executable: Glimmerfall.exe names non-system DLLs or none: $(echo $foreign)"
fi
matched=1
fi

source "$root/scripts/wine-env.sh"
prefix=$build/wine-prefix
rm -rf "$prefix"
if [ -d "$build/wine-template/drive_c" ]; then cp -a "$build/wine-template" "$prefix"; fi
trap wine_env_stop EXIT
wine_env_start "$prefix"
[ -d "$build/wine-template/drive_c" ] || cp -a "$prefix" "$build/wine-template"
# One wineserver for all suites: each suite's process starts quickly.
wineserver -p >/dev/null 2>&1 || true
export GLIMMERFALL_EXE="Z:$build/windows/Glimmerfall.exe"
export GLIMMERFALL_BUILD_DIR="Z:$build/windows"
cd "$build/windows"
# Every test the program holds (those the filter names), found anew at each run. Suites whose
# names end in "TwoMonitors" need a display with two monitors: they run in a pass of their own
# below.
wine_args=()
[ -n "$filter" ] && wine_args=(--gtest_filter="$filter")
wine_names=$(timeout 120 wine ./glimmerfall_wine_tests.exe "${wine_args[@]}" --gtest_list_tests 2>/dev/null |
  list_names)
all_suites=$(printf '%s\n' $wine_names | sed 's/\.[^.]*$//' | uniq)
suites=$(printf '%s\n' $all_suites | grep -v 'TwoMonitors$' || true)
two_monitor_suites=$(printf '%s\n' $all_suites | grep 'TwoMonitors$' || true)
[ "$part" = two-monitors ] && suites=
[ "$part" = wine ] && two_monitor_suites=
if [ -z "$filter" ] && [ -z "$suites" ] && [ "$part" != two-monitors ]; then
  count_failure "wine: the test program lists no suites"
fi
[ -n "$suites$two_monitor_suites" ] && matched=1
# The googletest filter for one suite: all of it, or the tests of it the filter names.
suite_filter() {
  if [ -z "$filter" ]; then
    echo "$1.*"
  else
    printf '%s\n' $wine_names | awk -v s="$1" 'index($0, s ".") == 1 && index(substr($0, length(s) + 2), ".") == 0' |
      paste -sd:
  fi
}
wine_reports=()
# Runs each named suite in a Wine process of its own; `tag` tells the reports of a pass apart.
run_suites() {
  local tag=$1 suite safe log xml rc
  shift
  for suite in "$@"; do
    safe=${suite//\//_}
    log=$results/wine$tag-$safe.log
    xml=$results/wine$tag-$safe.xml
    timeout -k 10 "$suite_limit" wine ./glimmerfall_wine_tests.exe --gtest_filter="$(suite_filter "$suite")" \
      --gtest_output="xml:Z:$xml" >"$log" 2>&1
    rc=$?
    if [ -f "$xml" ]; then
      wine_reports+=("$xml")
      if [ "$rc" -ne 0 ] && [ "$(report_failures "$xml")" = 0 ]; then
        count_failure "wine$tag: $suite exited with $rc after its tests passed (see $log)"
      fi
    elif [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
      count_failure "wine$tag: $suite hung (no report within ${suite_limit} s); last started: $(last_started "$log")"
      # Whatever the hung test left running goes with the server; the next suite starts a new one.
      wineserver -k >/dev/null 2>&1 || true
      wineserver -p >/dev/null 2>&1 || true
    else
      count_failure "wine$tag: $suite ended with $rc and no report; last started: $(last_started "$log")"
    fi
  done
}
if [ -n "$suites" ] || { [ -z "$filter" ] && [ "$part" != two-monitors ]; }; then
  echo "== Wine suite"
  part_start
  run_suites "" $suites
  ((${#wine_reports[@]})) && count_reports wine "${wine_reports[@]}"
  part_end wine
fi
cd "$root"
wine_env_stop

# Two monitors, the second right of the primary and then left of it (a virtual screen that
# starts at a negative x).
if [ -n "$two_monitor_suites" ]; then
  echo "== Wine suite, two monitors"
  part_start
  wine_reports=()
  for arrangement in right left; do
    rm -rf "$prefix"
    cp -a "$build/wine-template" "$prefix"
    if ! wine_env_start_two_monitors "$prefix" "$arrangement"; then
      count_failure "wine-$arrangement: no display with two monitors"
      continue
    fi
    wineserver -p >/dev/null 2>&1 || true
    cd "$build/windows"
    run_suites "-$arrangement" $two_monitor_suites
    cd "$root"
    wine_env_stop
  done
  ((${#wine_reports[@]})) && count_reports wine-two-monitors "${wine_reports[@]}"
  part_end "wine, two monitors"
fi
trap - EXIT
finish
