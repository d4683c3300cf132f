#!/bin/bash
# The settings window's elevated second instance, `krelvashimon-settings
# --save FILE KEY=VALUE...`, which any program may start with any
# arguments: it saves only krelvashimon.ini beside itself (its own path
# taken in its long form), in a folder that holds a player's program and
# that only administrators may change, reached through no link or junction,
# opened once, a file with no second name, and written through that
# handle; it removes no file it did not make, and loads no language file. Each refused row must exit 1 and leave
# every file as it was; its box is shown to nobody (no display), so the run
# never waits on it. With ELEVATED_SAVE_ROWS=once only the first row, the
# save, runs.
#
#   elevated_save_test.sh --wine64 SETTINGS.exe
#   elevated_save_test.sh --wine SETTINGS.exe [LABEL]
set -u
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
trap 'end_programs; rm -rf "$work"' EXIT
start_programs "$1" "$work"
label=${3:-$label}
unset DISPLAY
windows_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# A player's folder with the window beside the player, as installed.
player_folder() { mkdir -p "$1" && : >"$1/player.exe" && cp "$program" "$1/krelvashimon-settings.exe"; }
program=$2
player_folder "$work/player"
player_folder "$work/startup"
player_folder "$work/other"
player_folder "$work/tree/deep"
player_folder "$work/hard"
mkdir -p "$work/ours" "$work/victim"
cp "$program" "$work/ours/krelvashimon-settings.exe"
ln -s player "$work/linked"
ln -s tree "$work/up"
printf '@echo the job\r\n' >"$work/victim/job.cmd"
ln "$work/victim/job.cmd" "$work/hard/krelvashimon.ini"
# row NAME WANT_STATUS FOLDER FILE CHECK KEY=VALUE...: runs FOLDER's
# program (a Unix path, taken as given, or a Windows one) with --save FILE
# (a Windows path); CHECK is a shell test that must hold afterwards.
row() {
  local name=$1 want=$2 folder=$3 file=$4 check=$5; shift 5
  [[ $folder == /* ]] && folder=$(windows_of "$folder")
  (cd "$work" && "$wine" "$folder\\krelvashimon-settings.exe" --save "$file" "$@") >/dev/null 2>&1
  local status=$?
  [ "$status" = "$want" ] || fail "exit status $status, want $want"
  eval "$check" || fail "[$check] does not hold"
  report "$name"
}
beside() { windows_of "$1/krelvashimon.ini"; }

# What the program itself guards: who may change its folder, the long form
# of its own path, and its language (the elevated instance loads none).
program_rows() {
  player_folder "$work/open to all"
  chmod o+w "$work/open to all"
  row "a folder that users other than administrators may change is refused" 1 "$work/open to all" \
    "$(beside "$work/open to all")" "[ ! -e '$work/open to all/krelvashimon.ini' ]" menu=Mine
  player_folder "$work/A player folder with a long name"
  local short
  short=$("$wine" winepath -s "$(windows_of "$work/A player folder with a long name")" 2>/dev/null | tr -d '\r')
  [[ $short == *'~'* ]] || fail "no short name: $short"
  row "started through short (8.3) names, the program saves the file beside it" 0 "$short" \
    "$short\\krelvashimon.ini" "grep -q 'menu=Short' '$work/A player folder with a long name/krelvashimon.ini'" \
    menu=Short
  mkdir -p "$work/player/languages"
  cp "$(dirname "$program")/languages/de.dll" "$work/player/languages/" || fail "no German language file beside $program"
  (cd "$work" && LC_ALL=de_DE.UTF-8 WINEDEBUG=trace+module "$wine" "$(windows_of "$work/player")\\krelvashimon-settings.exe" \
    --save "$(beside "$work/player")" menu=German) >/dev/null 2>"$work/trace"
  grep -q 'menu=German' "$work/player/krelvashimon.ini" || fail "not saved"
  ! grep -qF 'languages\\de.dll' "$work/trace" || fail "the German language file was loaded"
  report "the elevated instance, set to speak German, loads no language file"
}

row "the settings file beside the program, in a player's folder, is saved" 0 "$work/player" "$(beside "$work/player")" \
  "grep -q 'menu=Mine' '$work/player/krelvashimon.ini'" menu=Mine
if [ "${ELEVATED_SAVE_ROWS:-all}" != once ]; then
  row "another name is refused: a script in a Startup folder" 1 "$work/startup" "$(windows_of "$work/startup")\\evil.cmd" \
    "[ ! -e '$work/startup/evil.cmd' ]" 'path=x & net user'
  row "another player's settings file is refused" 1 "$work/player" "$(beside "$work/other")" \
    "[ ! -e '$work/other/krelvashimon.ini' ]" menu=Mine
  row "the Windows folder is refused" 1 "$work/player" 'C:\windows\krelvashimon.ini' \
    "[ ! -e \"\$(\"\$wine\" winepath -u 'C:\\windows' 2>/dev/null)/krelvashimon.ini\" ]" menu=Mine
  row "a folder that holds only our own programs is refused" 1 "$work/ours" "$(beside "$work/ours")" \
    "[ ! -e '$work/ours/krelvashimon.ini' ]" menu=Mine
  row "the program's folder reached through a symbolic link is refused" 1 "$work/linked" "$(beside "$work/linked")" \
    "grep -q 'menu=Mine' '$work/player/krelvashimon.ini'" menu=Other
  row "a folder above reached through a symbolic link is refused" 1 "$work/up/deep" "$(beside "$work/up/deep")" \
    "[ ! -e '$work/tree/deep/krelvashimon.ini' ]" menu=Mine
  row "a hard link named krelvashimon.ini is refused, the file it shares unchanged" 1 "$work/hard" \
    "$(beside "$work/hard")" "[ \"\$(cat '$work/victim/job.cmd')\" = \$'@echo the job\\r' ] && [ \$(stat -c %h '$work/victim/job.cmd') = 2 ]" \
    'menu=x & net user att P4ss /add'
  printf 'another program'"'"'s' >"$work/player/krelvashimon.ini.new-notours"
  touch -d '-1 hour' "$work/player/krelvashimon.ini.new-notours"
  row "a file beside it that this run did not make is kept" 0 "$work/player" "$(beside "$work/player")" \
    "[ -f '$work/player/krelvashimon.ini.new-notours' ] && grep -q 'menu=Kept' '$work/player/krelvashimon.ini'" menu=Kept
  row "a network path is refused" 1 "$work/player" '\\server\share\krelvashimon.ini' \
    "grep -q 'menu=Kept' '$work/player/krelvashimon.ini'" menu=Mine
  row "a device path to the file beside the program is refused" 1 "$work/player" "\\\\?\\$(beside "$work/player")" \
    "grep -q 'menu=Kept' '$work/player/krelvashimon.ini'" menu=Mine
  row "a key the component does not read is refused" 1 "$work/player" "$(beside "$work/player")" \
    "! grep -q 'colour' '$work/player/krelvashimon.ini'" colour=blue
  program_rows
fi

echo "summary: elevated save ($label): $passed of $rows rows as expected"
[ "$passed" -eq "$rows" ]
