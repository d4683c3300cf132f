#!/bin/bash
# The settings window's elevated second instance, `krelvashimon-settings
# --save FILE KEY=VALUE...`, which any program may start with any
# arguments: it saves only a file named krelvashimon.ini, in a folder that
# holds a player's program, neither of them a symbolic link or junction.
# Wine 8 shows a symbolic link to a folder as a reparse point, as Windows
# does, but not one to a file, so only the folder's row runs here.
# Each refused row must exit 1 and leave no file; its box is shown to
# nobody (no display), so the run never waits on it. With
# ELEVATED_SAVE_ROWS=once only the first row, the save, runs.
#
#   elevated_save_test.sh --wine64 SETTINGS.exe
#   elevated_save_test.sh --wine SETTINGS.exe [LABEL]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
if [ "$1" = --wine64 ]; then
  label="Windows build under wine64"
  source "$here/scripts/wine.sh"
  trap 'wine_stop; rm -rf "$work"' EXIT
  wine_prefix "$work/prefix"
  wine=$WINE64
else
  label=${3:-"Windows build under $(wine --version 2>/dev/null)"}
  trap 'rm -rf "$work"' EXIT
  wine=wine
fi
unset DISPLAY
cp "$2" "$work/krelvashimon-settings.exe"
windows_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
failures=0 rows=0

mkdir -p "$work/player" "$work/empty" "$work/ours" "$work/startup"
: >"$work/player/player.exe"
: >"$work/startup/player.exe"
cp "$2" "$work/ours/krelvashimon-settings.exe"
ln -s player "$work/linked"

# row NAME WANT_STATUS FILE CHECK KEY=VALUE...: runs --save on FILE (a
# Unix path); CHECK is a shell test that must hold afterwards.
row() {
  local name=$1 want=$2 file=$3 check=$4; shift 4
  rows=$((rows + 1))
  (cd "$work" && "$wine" ./krelvashimon-settings.exe --save "$(windows_of "$file")" "$@") >/dev/null 2>&1
  local status=$?
  if [ "$status" = "$want" ] && eval "$check"; then echo "ok   $name"
  else failures=$((failures + 1)); echo "FAIL $name: exit $status (want $want), [$check] does not hold"; fi
}

row "a settings file in a player's folder is saved" 0 "$work/player/krelvashimon.ini" \
  "grep -q 'menu=Mine' '$work/player/krelvashimon.ini'" menu=Mine
if [ "${ELEVATED_SAVE_ROWS:-all}" != once ]; then
  row "another name is refused: a script in a Startup folder" 1 "$work/startup/evil.cmd" \
    "[ ! -e '$work/startup/evil.cmd' ]" 'path=x & net user'
  row "a folder without a program is refused" 1 "$work/empty/krelvashimon.ini" \
    "[ ! -e '$work/empty/krelvashimon.ini' ]" menu=Mine
  row "a folder that holds only our own programs is refused" 1 "$work/ours/krelvashimon.ini" \
    "[ ! -e '$work/ours/krelvashimon.ini' ]" menu=Mine
  row "a folder reached through a symbolic link is refused" 1 "$work/linked/krelvashimon.ini" \
    "grep -q 'menu=Mine' '$work/player/krelvashimon.ini'" menu=Other
  row "a key the component does not read is refused" 1 "$work/player/krelvashimon.ini" \
    "! grep -q 'colour' '$work/player/krelvashimon.ini'" colour=blue
fi

echo "elevated save ($label): $((rows - failures)) of $rows rows as expected"
[ $failures -eq 0 ]
