# Sourced by the run and test scripts: a virtual X display and a Wine prefix of our own.
# Functions: wine_env_start PREFIX [WIDTHxHEIGHT], wine_env_stop.

wine_env_pick_display() {
  local n
  for n in $(seq 91 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

wine_env_start() {
  local prefix=$1 geometry=${2:-1280x1024}
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEARCH=win64
  export WINEPREFIX=$prefix
  if [ -z "${WINE_ENV_KEEP_DISPLAY:-}" ]; then
    local n
    n=$(wine_env_pick_display) || { echo "no free X display" >&2; return 1; }
    Xvfb ":$n" -screen 0 "${geometry}x24" -nolisten tcp -ac >/dev/null 2>&1 &
    WINE_ENV_XVFB=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.05
    done
  fi
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    timeout 120 wineboot -i >/dev/null 2>&1 || true
    timeout 60 wineserver -w 2>/dev/null || true
  fi
  # On our own display there is no window manager, and Wine waits two seconds for one at every
  # hide or destroy of a managed window (and at NIM_DELETE). Unmanaged windows skip that wait.
  if [ -z "${WINE_ENV_KEEP_DISPLAY:-}" ] && ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
    timeout 60 wineserver -w 2>/dev/null || true
  fi
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k >/dev/null 2>&1 || true
  if [ -n "${WINE_ENV_XVFB:-}" ]; then
    kill "$WINE_ENV_XVFB" 2>/dev/null || true
    wait "$WINE_ENV_XVFB" 2>/dev/null || true
    WINE_ENV_XVFB=
  fi
}
