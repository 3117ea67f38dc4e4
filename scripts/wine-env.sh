# Sourced: the environment of every Wine run, and the set-up of a build tree's prefix.
# Usage: glim_wine_env BUILD_DIR   (exports WINEPREFIX and friends, creates the prefix once)

glim_wine_env() {
  local build
  build=$(cd "$1" && pwd)
  export WINEPREFIX="$build/wineprefix"
  export WINEARCH=win32
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # The prefix's Desktop, Documents, ... link into HOME: keep them inside the build tree.
  export HOME="$build/winehome"
  mkdir -p "$HOME"
  [ -f "$WINEPREFIX/.glim-ready" ] && return 0
  (
    flock 9
    [ -f "$WINEPREFIX/.glim-ready" ] && exit 0
    rm -rf "$WINEPREFIX"
    DISPLAY= wineboot -i >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.glim-ready"
  ) 9>"$build/.wineprefix.lock"
}
