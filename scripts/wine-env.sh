# Sourced by the run and test scripts: a virtual X display and a Wine prefix of our own.
# Functions: wine_env_start PREFIX [WIDTHxHEIGHT], wine_env_start_two_monitors PREFIX
# [right|left], wine_env_stop.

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
  wine_env_font_links
  # On our own display there is no window manager, and Wine waits two seconds for one at every
  # hide or destroy of a managed window (and at NIM_DELETE). Unmanaged windows skip that wait.
  if [ -z "${WINE_ENV_KEEP_DISPLAY:-}" ] && ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
    timeout 60 wineserver -w 2>/dev/null || true
  fi
}

# The system's font fallback as Windows ships it: faces the ticker may ask for link to fonts that
# cover what they lack (Greek, Cyrillic and CJK in WenQuanYi Micro Hei, symbols in Symbola, both
# installed by setup.sh). GDI draws a missing character from the first linked font that has it;
# Wine's own links name fonts it does not have, and a link is keyed by the face asked for. The
# dialog faces (Tahoma, MS Sans Serif, Microsoft Sans Serif, Segoe UI) keep Wine's links: under
# Wine a present linked font changes their average width, and with it every dialog's layout.
wine_env_font_links() {
  grep -q '=str(7):"wqy-microhei.ttc,' "$WINEPREFIX/system.reg" 2>/dev/null && return 0
  local face
  for face in Arial Verdana "Times New Roman" "Courier New"; do
    timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0Symbola_hint.ttf,Symbola' /f >/dev/null 2>&1 || true
  done
  timeout 60 wineserver -w 2>/dev/null || true
}

# Two monitors of 1024 x 768 side by side, the second one right of the primary ("right") or
# left of it ("left": Wine then puts the first one at -1024, 0).
# Xvfb and Xorg with Xinerama give Wine 8 one monitor (with Xorg's dummy driver Wine sees both
# heads, but its desktop process aborts while storing the second). Xwayland shows each output
# of its compositor as a RandR output, which Wine takes as a monitor: weston's X11 back end
# makes two outputs in windows on an Xvfb of our own, and its Xwayland is the display we use.
# The primary output is Wine's primary monitor, and Wine puts the primary one at (0, 0).
wine_env_start_two_monitors() {
  local prefix=$1 arrangement=${2:-right}
  local n i
  n=$(wine_env_pick_display) || { echo "no free X display" >&2; return 1; }
  Xvfb ":$n" -screen 0 2200x900x24 -nolisten tcp -ac >/dev/null 2>&1 &
  WINE_ENV_XVFB=$!
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  WINE_ENV_RUNTIME=$(mktemp -d)
  chmod 700 "$WINE_ENV_RUNTIME"
  DISPLAY=":$n" XDG_RUNTIME_DIR=$WINE_ENV_RUNTIME weston --backend=x11-backend.so --use-pixman --output-count=2 \
    --width=1024 --height=768 --xwayland --socket=glimmerfall --no-config --log="$WINE_ENV_RUNTIME/weston.log" \
    >/dev/null 2>&1 &
  WINE_ENV_WESTON=$!
  local shown=
  for i in $(seq 1 200); do
    shown=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WINE_ENV_RUNTIME/weston.log" 2>/dev/null)
    [ -n "$shown" ] && break
    sleep 0.05
  done
  [ -n "$shown" ] || { echo "weston gave no X display" >&2; wine_env_stop; return 1; }
  export DISPLAY=$shown
  # Xwayland starts with its first client: this one waits for both outputs.
  for i in $(seq 1 100); do
    [ "$(timeout 5 xrandr 2>/dev/null | grep -c ' connected')" = 2 ] && break
    sleep 0.1
  done
  [ "$arrangement" = left ] && timeout 5 xrandr --output XWAYLAND1 --primary
  WINE_ENV_KEEP_DISPLAY=1 wine_env_start "$prefix"
  # Weston is the window manager here. Windows it does not manage lose the X focus to it soon
  # after they get it, and Wine then makes the desktop the foreground window; managed ones keep
  # it, and with a window manager present Wine does not wait for one at a hide or destroy.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1 || true
  timeout 60 wineserver -w 2>/dev/null || true
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k >/dev/null 2>&1 || true
  if [ -n "${WINE_ENV_WESTON:-}" ]; then
    kill "$WINE_ENV_WESTON" 2>/dev/null || true
    wait "$WINE_ENV_WESTON" 2>/dev/null || true
    WINE_ENV_WESTON=
  fi
  [ -n "${WINE_ENV_RUNTIME:-}" ] && rm -rf "$WINE_ENV_RUNTIME"
  WINE_ENV_RUNTIME=
  if [ -n "${WINE_ENV_XVFB:-}" ]; then
    kill "$WINE_ENV_XVFB" 2>/dev/null || true
    wait "$WINE_ENV_XVFB" 2>/dev/null || true
    WINE_ENV_XVFB=
  fi
}
