#!/usr/bin/env bash
# Builds what is missing of the program (not the tests) and starts Glimmerfall.exe under Wine. Arguments go to the program.
# With no $DISPLAY: starts a virtual display, runs the program for GLIMMERFALL_RUN_SECONDS
# (default 15), saves a screenshot and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
export GLIMMERFALL_BUILD=$build
# Quiet when all is well; the whole output when setup or the build fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for step in "setup.sh" "build.sh program"; do
  if ! bash "$root/scripts/"$step >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: scripts/$step failed" >&2
    exit 1
  fi
done
rm -f "$log"
trap - EXIT
source "$root/scripts/wine-env.sh"
prefix=${GLIMMERFALL_PREFIX:-$build/wine-run}
exe=$build/windows/Glimmerfall.exe

if [ -n "${DISPLAY:-}" ]; then
  WINE_ENV_KEEP_DISPLAY=1 wine_env_start "$prefix"
  cd "$build/windows"
  exec wine "$exe" "$@"
fi

trap wine_env_stop EXIT
wine_env_start "$prefix"
cd "$build/windows"
wine "$exe" "$@" &
pid=$!
sleep "${GLIMMERFALL_RUN_SECONDS:-15}"
shot=$build/screenshot.png
import -window root "$shot"
echo "screenshot: $shot"
kill "$pid" 2>/dev/null || true
wine_env_stop
trap - EXIT
