# Wine helpers for the tests: the 64-bit loader (not on PATH in Debian 12)
# and a prefix of the caller's own.
WINE64=$(command -v wine64 || true)
[ -n "$WINE64" ] || WINE64=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$' || true)
[ -x "${WINE64:-}" ] || { echo "FAIL: no wine64 loader found (is the wine64 package installed?)"; exit 1; }
WINESERVER=$(dirname "$WINE64")/wineserver

# Making a prefix takes some 10 s of work, so one is made once per build
# tree, under a lock, and each run gets a copy of it of its own.
WINE_TEMPLATE=${KRELVASHIMON_WINE64_TEMPLATE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine64-prefix}

wine_prefix() {  # $1: a directory of the caller's own; [persistent]
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  mkdir -p "$(dirname "$WINE_TEMPLATE")"
  (
    flock 9
    if [ ! -f "$WINE_TEMPLATE/.made" ]; then
      rm -rf "$WINE_TEMPLATE" && mkdir -p "$WINE_TEMPLATE"
      WINEPREFIX=$WINE_TEMPLATE timeout 120 "$WINE64" wineboot -i >/dev/null 2>&1
      # Let the server that set the prefix up end first: while it lives on,
      # every Explorer window that a program starts takes some 14 s longer.
      WINEPREFIX=$WINE_TEMPLATE timeout 60 "$WINESERVER" -w
      touch "$WINE_TEMPLATE/.made"
    fi
  ) 9>"$WINE_TEMPLATE.lock"
  mkdir -p "$WINEPREFIX" && cp -a "$WINE_TEMPLATE/." "$WINEPREFIX/" && rm -f "$WINEPREFIX/.made"
  # A table of windowless programs keeps one server for the whole run:
  # otherwise the server ends whenever no program has run for a few
  # seconds, and the next start sets it and Wine's services up again, some
  # 2.5 s instead of 0.2.
  [ "${2:-}" != persistent ] || "$WINESERVER" -p
}

wine_stop() { [ -n "${WINEPREFIX:-}" ] && timeout 20 "$WINESERVER" -k >/dev/null 2>&1 || true; }
