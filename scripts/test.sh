#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native suite, then the Wine suite.
# Prints a summary line per suite and, last, "N passed, N failed"; exits non-zero on a failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
export GLIMMERFALL_BUILD=$build

bash "$root/scripts/setup.sh" || { echo "setup failed"; echo "0 passed, 1 failed"; exit 1; }
bash "$root/scripts/build.sh" native windows || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }

total_passed=0
total_failed=0
results=$build/test-results
rm -rf "$results" && mkdir -p "$results"

# Reads a googletest XML report; a missing report (the program crashed or hung) is one failure.
count_report() {
  local name=$1 xml=$2 rc=$3 tests failures errors disabled passed failed
  if [ -f "$xml" ]; then
    read -r tests failures errors disabled < <(sed -n 's/.*<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="\([0-9]*\)" errors="\([0-9]*\)".*/\1 \2 \4 \3/p' "$xml" | head -n1)
    tests=${tests:-0}; failures=${failures:-0}; errors=${errors:-0}; disabled=${disabled:-0}
    failed=$((failures + errors))
    passed=$((tests - disabled - failed))
    [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
  else
    passed=0
    failed=1
  fi
  echo "$name: $passed passed, $failed failed"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
}

echo "== native suite"
timeout 600 "$build/native/glimmerfall_native_tests" --gtest_output="xml:$results/native.xml" \
  >"$results/native.log" 2>&1
rc=$?
grep -E '^\[  (FAILED|PASSED) |: Failure$|ERROR|Sanitizer' "$results/native.log" | tail -n 40
count_report native "$results/native.xml" "$rc"

echo "== executable"
# One file that imports nothing but DLLs every Windows has.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|msimg32|shell32|shlwapi|ole32|oleaut32|advapi32|ws2_32|secur32|crypt32|winmm|version|msvcrt|uxtheme|imm32)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$build/windows/Glimmerfall.exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z')
foreign=$(printf '%s\n' "$imports" | grep -v -E "$system_dlls" || true)
if [ -z "$foreign" ] && [ -n "$imports" ]; then
  echo "executable: 1 passed, 0 failed"; total_passed=$((total_passed + 1))
else
  echo "Glimmerfall.exe imports non-system DLLs: $foreign"
  echo "executable: 0 passed, 1 failed"; total_failed=$((total_failed + 1))
fi

echo "== Wine suite"
source "$root/scripts/wine-env.sh"
prefix=$build/wine-prefix
rm -rf "$prefix"
if [ -d "$build/wine-template/drive_c" ]; then cp -a "$build/wine-template" "$prefix"; fi
trap wine_env_stop EXIT
wine_env_start "$prefix"
[ -d "$build/wine-template/drive_c" ] || cp -a "$prefix" "$build/wine-template"
export GLIMMERFALL_EXE="Z:$(echo "$build/windows/Glimmerfall.exe")"
export GLIMMERFALL_BUILD_DIR="Z:$build/windows"
(cd "$build/windows" && timeout 900 wine ./glimmerfall_wine_tests.exe --gtest_output="xml:Z:$results/wine.xml" \
  >"$results/wine.log" 2>&1)
rc=$?
tr -d '\r' <"$results/wine.log" | grep -E '^\[  (FAILED|PASSED) |: Failure$|error:' | tail -n 40
count_report wine "$results/wine.xml" "$rc"
wine_env_stop
trap - EXIT

echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
