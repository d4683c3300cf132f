#!/bin/bash
# The host program against the native library, as a user would run it: a
# folder holding the host, the library and a settings file.
set -u
host=$1 library=$2
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$host" "$work/krelvashimon-host"
cp "$library" "$work/krelvashimon.so"

# check NAME EXPECTED_STATUS PATTERN... -- ARGS: runs the host, checks its
# exit status and that every pattern occurs in its output.
check() {
  local name=$1 want=$2; shift 2
  local patterns=()
  while [ "$1" != "--" ]; do patterns+=("$1"); shift; done; shift
  local out status
  out=$(cd "${player_folder:-$work}" && ./krelvashimon-host "$@" 2>&1); status=$?
  [ "$status" = "$want" ] || fail "status $status, want $want"
  for p in "${patterns[@]}"; do grep -qF -- "$p" <<<"$out" || fail "the output does not hold: $p"; done
  report "$name" || sed 's/^/     /' <<<"$out"
}
settings() { printf '%s\n' "[krelvashimon]" "$@" > "$work/krelvashimon.ini"; }

rm -f "$work/krelvashimon.ini"
check "defaults, no settings file" 0 "client version: 71" "factories: mainmenu_commands componentversion" \
  "file name: krelvashimon.so" "version: $(head -1 "$root/VERSION")" "label: Explorer" "group: view" "sort priority: 0x80000000" \
  'parameters " /e,/root,C:\", show 1 (normal)' "callback: 1 reference handed over, 1 released by the component; the host still holds its own" -- session

cp "$root/package/krelvashimon.ini" "$work/krelvashimon.ini"
check "shipped sample settings equal the defaults" 0 "label: Explorer" "group: view" \
  "outdated-settings warning: not shown" 'parameters " /e,/root,C:\", show 1' -- menu run

settings "menu=Tools/Explorer" "location=help"
check "outdated label warns and is still used" 0 "label: Tools/Explorer" "group: help" \
  "warning box (style 0x30): [Configuration Error]" "You appear to have an old krelvashimon.ini file." \
  "outdated-settings warning: shown" -- menu

settings "path=:Desktop" "show=MAXIMIZE" "location=Playback"
check "desktop, maximized, fallback group" 0 \
  'parameters " /e,/select,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", show 3 (maximized)' \
  "group: other (fallback)" -- run menu

settings
check "host refuses: nothing launched" 0 "host check asked: yes" "shell request: none" \
  "callback: 1 reference handed over, 1 released by the component; the host still holds its own" -- --deny run
check "services off: the host is not asked" 0 "host check asked: no" "shell request: open" -- --deny --services-off run

# A settings file saved as Unicode (UTF-16): the path reaches the request as
# written, in UTF-8; the label is the player's 8-bit text.
unicode_settings_in() { local file=$1; shift; { printf '\xff\xfe'; printf '%s\r\n' "[krelvashimon]" "$@" | iconv -f UTF-8 -t UTF-16LE; } >"$file"; }
unicode_settings_in "$work/krelvashimon.ini" 'path=C:\Музыка 音楽 🎵' 'menu=Ābc ♫'
check "Unicode settings: the path as written, the label in the code page" 0 \
  'parameters " /e,/root,C:\Музыка 音楽 🎵", show 1' "label: Abc ?" -- run menu

player_folder="$work/Плеер ♫ 音楽"
mkdir "$player_folder"
cp "$work/krelvashimon-host" "$work/krelvashimon.so" "$player_folder/"
unicode_settings_in "$player_folder/krelvashimon.ini" 'path=D:\Ελληνικά' 'show=minimize'
check "a player in a folder named in other scripts finds its settings" 0 \
  'parameters " /e,/root,D:\Ελληνικά", show 6' -- run
unset player_folder

check "unknown subcommand" 2 "unknown command or option: explode" "usage:" -- explode
check "no subcommand" 2 "no command given" -- 
check "missing library" 2 "cannot load" -- --library "$work/none.so" info
cp "$(ldconfig -p | awk '/libm\.so\.6 .*x86-64/{print $NF; exit}')" "$work/noexport.so"
check "library without the export" 2 "has no export quelmodrin_get_interface" -- --library "$work/noexport.so" info

failures=$((rows - passed))
[ $failures = 0 ] && echo "summary: all host program checks passed" || echo "summary: $failures host program check(s) failed"
exit $failures
