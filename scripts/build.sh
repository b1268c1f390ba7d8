#!/usr/bin/env bash
# Configures and builds what is missing. Usage: build.sh [native|windows|program|bench|fuzz]...
# program: only Glimmerfall.exe of the Windows build (what scripts/run.sh needs), in build/windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
# A compile of the Win32 code can take most of a gigabyte: on a busy machine, fewer jobs.
jobs=$(nproc)
mem_jobs=$(awk '/^MemAvailable:/ { print int($2 / 1000000) }' /proc/meminfo 2>/dev/null || echo "$jobs")
[ "${mem_jobs:-$jobs}" -lt "$jobs" ] && jobs=$mem_jobs
[ "$jobs" -lt 1 ] && jobs=1
for what in "${@:-native windows}"; do
  for kind in $what; do
    dir=$build/$kind
    targets=()
    case $kind in
      program) dir=$build/windows; targets=(--target Glimmerfall)
               args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
      native)  args=(-DCMAKE_BUILD_TYPE=Debug) ;;
      windows) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
      bench)   args=(-DCMAKE_BUILD_TYPE=Release -DGLIMMERFALL_BENCH=ON) ;;
      fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERFALL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
      *) echo "build.sh: unknown build '$kind'" >&2; exit 2 ;;
    esac
    if [ ! -f "$dir/build.ninja" ]; then
      cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
  done
done
