#!/bin/bash
# The installer under 32-bit Wine, silently, as an administrator's script
# would run it: the default folder taken from a player's Uninstall entry, a
# folder the user may change, which gets an install for that user alone;
# an install for every user over a hand-made earlier one in a folder under
# Program Files named in Cyrillic and an emoji, whose UTF-16 settings file
# must stay byte for byte; the Uninstall entry's values and size; the
# installed component loaded by the test host from there; a DLL held open,
# which must stop the install before anything changes, and the settings
# window held open, which must stop the uninstall so; the quiet uninstall,
# which removes what the installer put there and nothing else; every folder
# and command line that the installer refuses, with every file and the
# Uninstall entries as they were; players found through the entries of the
# user and of both registry views; and an install moved to a second folder.
# One folder under two names (a drive letter and its path) is one install;
# a link on the way is followed once, and never written through later; an
# earlier folder, or the uninstaller's, that has become a link leaves the
# link's target as it was; a kept settings file that others may change is
# written anew.
# The settings window's language files (languages\TAG.dll, each as
# SHA256SUMS beside the installer lists it) go wherever the window goes,
# and the uninstall removes them and their folder, unless another's file is
# left in it. With INSTALLER_ROWS=once, only the first install and its
# quiet uninstall run.
#
# With --wine64, also what a person reads in the language Windows shows
# (Wine takes it from LANG): a page and a box in German, a box in each of
# the other languages, and English for a language the installer lacks,
# read by window_text.exe (beside abi_host.exe) under Wine's display-less
# driver, which only a prefix of the run's own may be switched to.
#
# With --wow64, the 32-bit installer on 64-bit Windows instead, where it
# runs through WoW64: its default folder under "C:\Program Files (x86)", its
# entry in the 32-bit registry view (Wow6432Node to 64-bit reg.exe), its
# quiet uninstall, and a player registered only in the 64-bit view.
#
# Wine grants every file to the user that owns it; a folder meant for every
# user, which a standard user may not change, is one owned by another user,
# in a drive C: owned by that user too.
#
#   installer_test.sh [--wine64|--wow64] INSTALLER.exe krelvashimon.dll abi_host.exe hold_file.exe run_command_line.exe LABEL
#   (WINE: the Wine command, default wine; --wine64: wine64 in a 64-bit
#   prefix of the run's own, for the installer built for amd64; --wow64: the
#   same for the 32-bit installer)
#
# Command lines go to the installer exactly as written (run_command_line):
# Wine would quote an argument holding a space, and NSIS ignores a quoted
# "/D=".
set -u
source "$(dirname "$0")/../lib.sh"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
holder=""
mode=plain
# Set before any server starts: a run that stops early ends its server too.
cleanup() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; end_programs; rm -rf "$work"; }
trap cleanup EXIT
if [ "$1" = --wine64 ] || [ "$1" = --wow64 ]; then
  mode=${1#--}; shift
  start_programs --wine64 "$work"
  # Windows without a display; the server that read the setting ends first.
  if [ "$mode" = wine64 ]; then
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    timeout 60 "$WINESERVER" -w
  fi
  # One server for the silent rows, as the 32-bit run has: none ends and
  # starts anew between an install and the reading of what it wrote.
  "$WINESERVER" -p
else
  start_programs --wine "$work"
fi
label=$6
version=$(head -1 "$root/VERSION")
# The language files, as "HASH  languages/TAG.dll", from the release's list.
mapfile -t language_sums < <(sed -n 's|^\([0-9a-f]\{64\}\)  [^/]*/\(languages/[^/]*\.dll\)$|\1  \2|p' \
  "$(dirname "$1")/SHA256SUMS" 2>/dev/null)
languages=("${language_sums[@]#*  }")
[ ${#languages[@]} -gt 0 ] || { echo "FAIL: $(dirname "$1")/SHA256SUMS lists no languages/*.dll"; exit 1; }
window_text=$(cd "$(dirname "$3")" && pwd)/window_text.exe
cp "$1" "$work/installer.exe"; cp "$2" "$work/krelvashimon.dll"; cp "$3" "$work/abi_host.exe"
cp "$4" "$work/hold_file.exe"; cp "$5" "$work/run_command_line.exe"
cd "$work" || exit 1

entries='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Through WoW64, every user's entries as the 32-bit installer sees them: the
# 32-bit registry view, which 64-bit reg.exe finds under Wow6432Node.
entries_64bit_view=$entries
[ "$mode" = wow64 ] && entries='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
user_entries='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
drive_c=$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')
drive_c=${drive_c%/}
drive_c=$(cd "$drive_c" && pwd -P)
not_the_user=4242
# every_users FOLDER...: makes each a folder that only an administrator may
# change, as Program Files is.
every_users() { chown "$not_the_user" "$drive_c" "$@" || fail "cannot give $* to another owner (run as root)"; }
# run COMMAND_LINE: runs it as cmd.exe would pass it; its exit status.
run() { KRELVASHIMON_COMMAND_LINE=$1 "$wine" run_command_line.exe >"$work/run.out" 2>/dev/null; }
# exported KEY: the key as `reg export` writes it (UTF-16, which keeps any
# script), in UTF-8; empty when there is no such key. On a busy machine an
# export has now and then come back empty for a key that was there: only
# reg.exe's own word that there is no such key is taken for none, and
# anything else is asked again.
exported() {
  local said text
  for _ in 1 2 3; do
    said=$("$wine" reg export "$1" 'C:\exported.reg' /y 2>&1 | tr -d '\r')
    text=$(iconv -f UTF-16 -t UTF-8 2>/dev/null <"$drive_c/exported.reg" | tr -d '\r')
    rm -f "$drive_c/exported.reg"
    if grep -q '^\[' <<<"$text"; then printf '%s\n' "$text"; return; fi
    grep -qx 'reg: Unable to find the specified registry key' <<<"$said" && return
    sleep 0.5
  done
  echo "reg export $1 failed three times: [$said]" >&2
}
# entry NAME [KEYS]: the Uninstall entry's values; empty when there is
# none. KEYS: the entries for every user (default) or $user_entries.
entry() { exported "${2:-$entries}\\$1"; }
# every_entry: all Uninstall entries, the user's and every user's.
every_entry() { exported "$entries"; exported "$user_entries"; }
# folder_files FOLDER: every file under it with its checksum.
folder_files() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }
# snapshot FOLDER: those, and our entry.
snapshot() { folder_files "$1"; entry krelvashimon; }
# drive_state: every file on drive C: with its size and time (but the
# temporary files that Wine and NSIS make and remove), and every Uninstall
# entry.
drive_state() {
  (cd "$drive_c" && find . -path '*/Temp' -prune -o -type f -printf '%p %s %T@\n' -o -type d -printf '%p/\n' | sort)
  every_entry
}
# value NAME VALUES: a string value from an entry, unescaped.
value() { sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" <<<"$2" | sed 's/\\\\/\\/g; s/\\"/"/g'; }
# until_gone FILE: waits up to 300 s, a hang guard (the uninstaller runs
# from a copy of itself, after its own process has ended).
until_gone() { local i; for i in $(seq 600); do [ -e "$1" ] || return 0; sleep 0.5; done; return 1; }
# start_holder FILE [--read-only] (under the player's folder): true once
# hold_file holds it open; read only, it passes the installer's check that
# a file can be opened for writing, but the file cannot be moved.
start_holder() {
  local i
  rm -f held
  (cd "$player/$(dirname "$1")" && exec "$wine" "$work/hold_file.exe" "$(basename "$1")" "${@:2}") >held 2>/dev/null &
  holder=$!
  for i in $(seq 1500); do grep -q held held 2>/dev/null && return 0; sleep 0.2; done
  return 1
}
# Ends hold_file and waits until its process is gone: until then the file
# stays held, and a step right after it would find it in use.
stop_holder() {
  local i
  kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; holder=""
  "$wine" taskkill /f /im hold_file.exe >/dev/null 2>&1
  # By process name, which Wine sets to the program's: a match on the
  # command line also finds this script, whose arguments name hold_file.exe.
  for i in $(seq 600); do pgrep --runstates RSD -x hold_file.exe >/dev/null || return 0; sleep 0.5; done
}
# while_held FILE COMMAND_LINE [--read-only]: runs COMMAND_LINE
# while hold_file holds FILE (its exit status in $status) and fails the row
# where a file or the entry changed; false where hold_file never held FILE.
while_held() {
  local held=1
  if start_holder "$1" "${@:3}"; then
    held=0
    snapshot "$player" >before.snapshot
    run "$2"; status=$?
    snapshot "$player" >after.snapshot
    cmp -s before.snapshot after.snapshot || fail "files or the entry changed: $(diff before.snapshot after.snapshot | head -5)"
  else
    fail "hold_file never held $1"
  fi
  stop_holder
  return $held
}
ours=(components/krelvashimon.dll krelvashimon-settings.exe "${languages[@]}" krelvashimon-host.exe
      krelvashimon-README.txt krelvashimon-LICENSE.txt krelvashimon-uninstall.exe)
# the_release_languages FOLDER: its languages folder holds the release's
# language files, byte for byte, and no other file.
the_release_languages() {
  local line
  for line in "${language_sums[@]}"; do
    [ "$(sha256sum <"$1/${line#*  }" 2>/dev/null | cut -d' ' -f1)" = "${line%%  *}" ] ||
      fail "${line#*  } is missing or not the release's"
  done
  [ "$(cd "$1" && find languages -type f 2>/dev/null | LC_ALL=C sort)" = "$(printf '%s\n' "${languages[@]}" | LC_ALL=C sort)" ] ||
    fail "languages holds: $(cd "$1" && find languages 2>/dev/null | tr '\n' ' ')"
}
shortcut() { find "$drive_c/ProgramData" "$drive_c/users" -name 'krelvashimon settings.lnk' 2>/dev/null | head -1; }
# installed_in FOLDER: the silent install without /D= went there, and its
# quiet uninstall removes it.
installed_in() {
  local keys=$entries quiet
  run 'installer.exe /S'; status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
  cmp -s krelvashimon.dll "$drive_c/$1/components/krelvashimon.dll" || fail "no component in C:/$1/components"
  [ -n "$(entry krelvashimon "$user_entries")" ] && keys=$user_entries
  quiet=$(value QuietUninstallString "$(entry krelvashimon "$keys")")
  if [ -n "$quiet" ]; then run "$quiet"
  else fail "no entry of ours names a quiet uninstall; the keys there: $(every_entry | grep '^\[' | tr '\n' ' ')"; fi
  until_gone "$drive_c/$1/krelvashimon-uninstall.exe" || fail "not uninstalled: $quiet"
}
# The registry view the installer does not use itself: the 64-bit one for
# the 32-bit installer, the 32-bit one for its amd64 build.
other_view=/reg:64; [ "$mode" = wine64 ] && other_view=/reg:32
register() {  # KEYS NAME VALUE DATA [VIEW]
  "$wine" reg add "$1\\$2" /v "$3" /d "$4" /f ${5:-} >/dev/null 2>&1 || fail "reg add $1\\$2 $3 failed"
}
summary() { echo "summary: installer ($label): $passed of $rows rows as expected"; [ "$passed" -eq "$rows" ]; }

# The 32-bit installer on 64-bit Windows (--wow64): these rows alone. With
# no earlier install and no player registered, the folder is the default,
# "C:\Program Files (x86)\quelmodrin", which only an administrator may
# change: an install for every user, its entry in the 32-bit view.
if [ "$mode" = wow64 ]; then
  x86_player="$drive_c/Program Files (x86)/quelmodrin"
  mkdir -p "$x86_player"; cp abi_host.exe "$x86_player/quelmodrin.exe"
  every_users "$drive_c/Program Files (x86)" "$x86_player"
  run 'installer.exe /S'; status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
  cmp -s krelvashimon.dll "$x86_player/components/krelvashimon.dll" ||
    fail "no component in C:\\Program Files (x86)\\quelmodrin\\components"
  for file in "${ours[@]}"; do [ -f "$x86_player/$file" ] || fail "no $file"; done
  values=$(entry krelvashimon)
  [ "$(value InstallLocation "$values")" = 'C:\Program Files (x86)\quelmodrin' ] ||
    fail "no entry under $entries naming C:\\Program Files (x86)\\quelmodrin: [$values]"
  "$wine" reg query "$entries_64bit_view\\krelvashimon" /reg:32 >/dev/null 2>&1 || fail "reg query /reg:32 finds no entry"
  "$wine" reg query "$entries_64bit_view\\krelvashimon" /reg:64 >/dev/null 2>&1 && fail "an entry in the 64-bit view"
  [ -z "$(entry krelvashimon "$user_entries")" ] || fail "an entry under HKCU"
  report "no /D= under WoW64: C:\\Program Files (x86)\\quelmodrin, the entry for every user in the 32-bit view (Wow6432Node)"

  quiet=$(value QuietUninstallString "$values")
  if [ -n "$quiet" ]; then
    run "$quiet"; status=$?
    [ $status -eq 0 ] || fail "exit status $status, want 0"
  else
    fail "no QuietUninstallString in the 32-bit view"
  fi
  until_gone "$x86_player/krelvashimon-uninstall.exe" || fail "the uninstaller is still there after five minutes: [$quiet]"
  for file in "${ours[@]}"; do [ -e "$x86_player/$file" ] && fail "$file is left"; done
  [ -e "$x86_player/components" ] && fail "the components folder it made is left"
  [ -f "$x86_player/krelvashimon.ini" ] || fail "the settings file was removed"
  [ -f "$x86_player/quelmodrin.exe" ] || fail "the player's own program was removed"
  [ -z "$(entry krelvashimon)" ] || fail "the entry is left in the 32-bit view"
  [ -z "$(shortcut)" ] || fail "the shortcut is left: $(shortcut)"
  report "the quiet uninstall under WoW64: what it installed, its entry in the 32-bit view and the shortcut go"

  # The default folder still holds a player, so that a miss shows as an
  # install there.
  player_64bit="$drive_c/Program Files/quelmodrin"
  mkdir -p "$player_64bit"; cp abi_host.exe "$player_64bit/quelmodrin.exe"
  every_users "$drive_c/Program Files" "$player_64bit"
  register "$entries_64bit_view" quelmodrin DisplayName 'quelmodrin 0.9.3.1' /reg:64
  register "$entries_64bit_view" quelmodrin InstallLocation 'C:\Program Files\quelmodrin' /reg:64
  "$wine" reg query "$entries\\quelmodrin" >/dev/null 2>&1 && fail "the player's entry shows in the 32-bit view too"
  installed_in "Program Files/quelmodrin"
  "$wine" reg delete "$entries_64bit_view\\quelmodrin" /f /reg:64 >/dev/null 2>&1
  report "a player registered only in the 64-bit view (reg add /reg:64) is found without /D= and installed into"
  summary; exit
fi

# 1. No /D and no earlier install: the folder of a player named in the
# Uninstall entries, one that the user may change: an install for that user.
found="$drive_c/Players/quelmodrin"
mkdir -p "$found"; cp abi_host.exe "$found/quelmodrin.exe"
"$wine" reg add "$entries\\quelmodrin" /v DisplayName /d 'quelmodrin 0.9.3.1' /f >/dev/null 2>&1
"$wine" reg add "$entries\\quelmodrin" /v InstallLocation /d 'C:\Players\quelmodrin' /f >/dev/null 2>&1
run 'installer.exe /S'; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
cmp -s krelvashimon.dll "$found/components/krelvashimon.dll" || fail "no component in C:\\Players\\quelmodrin\\components"
[ -f "$found/krelvashimon.ini" ] || fail "no sample settings file where there was none"
report "the default folder: a player's InstallLocation from its Uninstall entry"

user_values=$(entry krelvashimon "$user_entries")
[ -n "$user_values" ] || fail "no Uninstall entry under HKCU"
[ -z "$(entry krelvashimon)" ] || fail "an Uninstall entry under HKLM"
case $(shortcut) in
  */users/*) ;;
  "") fail "no shortcut" ;;
  *) fail "the shortcut is every user's: $(shortcut)" ;;
esac
report "a folder the user may change: the entry under HKCU, the shortcut in the user's own Start menu"

the_release_languages "$found"
[ -f "$found/krelvashimon-settings.exe" ] || fail "no settings window for them"
report "the settings window's languages beside it: ${#languages[@]} files in languages, each the release's"

quiet=$(value QuietUninstallString "$user_values")
[ "$quiet" = '"C:\Players\quelmodrin\krelvashimon-uninstall.exe" /S' ] || fail "QuietUninstallString is [$quiet]"
run "$quiet"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
until_gone "$found/krelvashimon-uninstall.exe" || fail "the uninstaller is still there after five minutes"
[ -e "$found/components" ] && fail "the components folder it made is left"
[ -f "$found/krelvashimon.ini" ] || fail "the settings file was removed"
[ -f "$found/quelmodrin.exe" ] || fail "the player's own program was removed"
[ -z "$(entry krelvashimon "$user_entries")$(entry krelvashimon)" ] || fail "the Uninstall entry is left"
[ -z "$(shortcut)" ] || fail "the shortcut is left"
report "the quiet uninstall there: the folder it made goes, the settings stay"

for file in "${languages[@]}"; do [ -e "$found/$file" ] && fail "$file is left"; done
[ -e "$found/languages" ] && fail "the languages folder is left: $(ls -A "$found/languages" | tr '\n' ' ')"
report "the quiet uninstall there: the language files and their folder go"
"$wine" reg delete "$entries\\quelmodrin" /f >/dev/null 2>&1
if [ "${INSTALLER_ROWS:-all}" = once ]; then summary; exit; fi

# 2. Over a hand-made earlier install, in a folder no code page holds,
# which only an administrator may change: an install for every user.
player_name='Плеер 🎵'
player="$drive_c/Program Files/$player_name"
player_windows="C:\\Program Files\\$player_name"
mkdir -p "$player/components"
every_users "$drive_c/Program Files" "$player" "$player/components"
cp abi_host.exe "$player/quelmodrin.exe"
printf 'an older krelvashimon.dll' >"$player/components/krelvashimon.dll"
printf 'an older settings window' >"$player/krelvashimon-settings.exe"
printf 'the player'"'"'s own notes\r\n' >"$player/notes.txt"
mkdir -p "$player/languages"; every_users "$player/languages"
printf 'the player'"'"'s own language\r\n' >"$player/languages/player.lng"
{ printf '\xff\xfe'; printf '; mine\r\n[krelvashimon]\r\nmenu=Moja muzyka\r\npath=C:\\Музыка\r\n' | iconv -f UTF-8 -t UTF-16LE; } \
  >"$player/krelvashimon.ini"
cp "$player/krelvashimon.ini" settings.before
run "installer.exe /S /D=$player_windows"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
cmp -s krelvashimon.dll "$player/components/krelvashimon.dll" || fail "the DLL in components is not the build's"
cmp -s settings.before "$player/krelvashimon.ini" || fail "the UTF-16 settings file changed"
for file in "${ours[@]}"; do [ -f "$player/$file" ] || fail "no $file"; done
grep -q 'Permission is hereby granted' "$player/krelvashimon-LICENSE.txt" 2>/dev/null || fail "the license is not the MIT License"
case $(shortcut) in
  */ProgramData/*) ;;
  "") fail "no Start-menu shortcut" ;;
  *) fail "the shortcut is not every user's: $(shortcut)" ;;
esac
[ -z "$(entry krelvashimon "$user_entries")" ] || fail "an Uninstall entry under HKCU"
report "over an earlier install in \"$player_windows\": the settings file kept byte for byte"

values=$(entry krelvashimon)
for want in "\"DisplayName\"=\"krelvashimon $version\"" "\"DisplayVersion\"=\"$version\"" '"Publisher"="the krelvashimon authors"' \
  "\"InstallLocation\"=\"C:\\\\Program Files\\\\$player_name\"" \
  "\"UninstallString\"=\"\\\"C:\\\\Program Files\\\\$player_name\\\\krelvashimon-uninstall.exe\\\"\"" \
  "\"QuietUninstallString\"=\"\\\"C:\\\\Program Files\\\\$player_name\\\\krelvashimon-uninstall.exe\\\" /S\""; do
  grep -qxF -- "$want" <<<"$values" || fail "the entry lacks $want"
done
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$values")
[ -n "$size" ] && [ $((16#$size)) -gt 0 ] || fail "no EstimatedSize"
[ ${#problems[@]} -eq 0 ] || fail "the entry: $values"
report "the Uninstall entry: name, version, publisher, location, size, both uninstall commands"

installed_bytes=$(cat "${ours[@]/#/$player/}" | wc -c)
[ -n "$size" ] && [ $((16#$size)) -eq $(((installed_bytes + 1023) / 1024)) ] ||
  fail "EstimatedSize is $((16#${size:-0})) KB; the files installed, the uninstaller's included, have $installed_bytes bytes"
report "EstimatedSize: what was installed, the uninstaller included, in KB"

out=$(cd "$player" && "$wine" quelmodrin.exe menu 2>/dev/null | tr -d '\r')
[ "$out" = "label: Moja muzyka" ] || fail "the host printed [$out], want [label: Moja muzyka]"
out=$(cd "$player" && "$wine" quelmodrin.exe run 2>/dev/null | tr -d '\r')
[ "$out" = "run: requested" ] || fail "the host printed [$out], want [run: requested]"
report "the installed component, loaded from components by the test host, reads the kept settings and runs"

# 3. A running player holds the DLL, or the settings window is open: a
# silent install fails and changes nothing. The DLL there is an older one,
# so that a write shows.
printf 'an older krelvashimon.dll' >"$player/components/krelvashimon.dll"
for held_file in components/krelvashimon.dll krelvashimon-settings.exe "${languages[0]}"; do
  if while_held "$held_file" "installer.exe /S /D=$player_windows"; then
    [ $status -ne 0 ] || fail "exit status 0 while $held_file was held"
  fi
  report "$held_file held open: the silent install exits $status, every file as it was"
done

# 4. The settings window open: the uninstall removes nothing, keeps the
# shortcut and the entry, and its copy that does the work exits 2 (the
# quiet uninstall's own process ends once that copy runs; with _?= the
# uninstaller runs in place and its status is the caller's).
quiet=$(value QuietUninstallString "$values")
if start_holder krelvashimon-settings.exe; then
  snapshot "$player" >before.snapshot
  shortcut_before=$(shortcut)
  run "$quiet"
  for _ in $(seq 600); do pgrep -f 'Un_[A-Z]*\.exe' >/dev/null || break; sleep 0.5; done
  run "\"$player_windows\\krelvashimon-uninstall.exe\" /S _?=$player_windows"; status=$?
  [ $status -eq 2 ] || fail "the uninstaller in place exited $status, want 2"
  snapshot "$player" >after.snapshot
  cmp -s before.snapshot after.snapshot || fail "files or the entry changed: $(diff before.snapshot after.snapshot | head -5)"
  [ "$(shortcut)" = "$shortcut_before" ] && [ -n "$shortcut_before" ] || fail "the shortcut went"
else
  fail "hold_file never held krelvashimon-settings.exe"
fi
stop_holder
report "the settings window open: the quiet uninstall removes nothing, keeps the shortcut and the entry; in place it exits 2"

# The settings window holds a language file while it shows that language.
if while_held "${languages[0]}" "\"$player_windows\\krelvashimon-uninstall.exe\" /S _?=$player_windows"; then
  [ $status -eq 2 ] || fail "the uninstaller in place exited $status, want 2"
fi
report "${languages[0]} held open: the uninstaller in place exits 2 and removes nothing"

# Opened by another program after the check that each file can be replaced
# or removed (read only, so it passes the check): the
# run stops with exit 2, and each file it had already set aside is put
# back, so the install stays whole and the entry as it was.
opened_after_check() {  # FILE COMMAND_LINE WHAT
  if while_held "$1" "$2" --read-only; then
    [ $status -eq 2 ] || fail "exit status $status, want 2"
    [ -z "$(find "$player" -name '*.krelvashimon-aside')" ] || fail "set-aside files left: $(find "$player" -name '*.krelvashimon-aside')"
  fi
  report "$1 opened after the check: $3 exits 2, every file and the entry as they were"
}
printf 'an older krelvashimon.dll' >"$player/components/krelvashimon.dll"
for held_file in components/krelvashimon.dll krelvashimon-host.exe krelvashimon-uninstall.exe; do
  opened_after_check "$held_file" "installer.exe /S /D=$player_windows" "the silent install"
done
for held_file in components/krelvashimon.dll "${languages[-1]}" krelvashimon-LICENSE.txt; do
  opened_after_check "$held_file" "\"$player_windows\\krelvashimon-uninstall.exe\" /S _?=$player_windows" "the uninstaller in place"
done

# 5. The quiet uninstall: what it put there goes; the settings file, the
# player's files and the components folder that was there before stay.
run "$quiet"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
until_gone "$player/krelvashimon-uninstall.exe" || fail "the uninstaller is still there after five minutes"
for file in "${ours[@]}"; do [ -e "$player/$file" ] && fail "$file is left"; done
[ -z "$(shortcut)" ] || fail "the shortcut is left"
[ -z "$(entry krelvashimon)" ] || fail "the Uninstall entry is left"
cmp -s settings.before "$player/krelvashimon.ini" || fail "the settings file changed or went"
[ -f "$player/quelmodrin.exe" ] && [ -f "$player/notes.txt" ] || fail "the player's own files went"
[ -d "$player/components" ] || fail "the player's components folder went"
report "the quiet uninstall: its files and entry gone, the settings and the player's files kept"

[ "$(cd "$player" && find languages | LC_ALL=C sort | tr '\n' ' ')" = "languages languages/player.lng " ] ||
  fail "languages holds: $(cd "$player" && find languages | tr '\n' ' ')"
report "the quiet uninstall: the language files go, a languages folder with another's file in it stays"

# 6. What the installer refuses, silently: exit 2, every file on drive C:
# and every Uninstall entry as they were. A player is registered, which a
# refused /D= must not fall back to.
"$wine" reg add "$entries\\quelmodrin" /v DisplayName /d 'quelmodrin 0.9.3.1' /f >/dev/null 2>&1
"$wine" reg add "$entries\\quelmodrin" /v InstallLocation /d 'C:\Players\quelmodrin' /f >/dev/null 2>&1
mkdir -p "$drive_c/Other Player" "$drive_c/Program Files (x86)"
for folder in "Other Player/player.exe" "Program Files/other.exe" "Program Files (x86)/other.exe"; do
  cp abi_host.exe "$drive_c/$folder"
done
refused() {  # WHAT COMMAND_LINE
  drive_state >before.state
  run "$2"; status=$?
  [ $status -eq 2 ] || fail "exit status $status, want 2"
  drive_state >after.state
  cmp -s before.state after.state || fail "changed: $(diff before.state after.state | grep '^[<>]' | head -6 | tr '\n' ' ')"
  report "refused, exit 2, drive C: and the Uninstall entries as they were: $1 ($2)"
}
refused "a drive's root" 'installer.exe /S /D=C:\'
refused "a missing drive" 'installer.exe /S /D=Q:\Apps\quelmodrin'
refused "a relative path" 'installer.exe /S /D=Apps\quelmodrin'
refused "a path through a file" 'installer.exe /S /D=C:\Players\quelmodrin\quelmodrin.exe\sub'
refused "a quoted /D=" 'installer.exe /S "/D=C:\Players\quelmodrin"'
refused "the Windows folder" 'installer.exe /S /D=C:\windows'
refused "a folder inside the Windows folder" 'installer.exe /S /D=C:\windows\system32'
refused "the Program Files folder itself" 'installer.exe /S /D=C:\Program Files'
refused "the 32-bit Program Files folder itself" 'installer.exe /S /D=C:\Program Files (x86)'
refused "a folder with another program but no quelmodrin.exe" 'installer.exe /S /D=C:\Other Player'
refused "the elevated instance, asked for a folder the user may change" \
  'installer.exe /S /ELEVATED /D=C:\Players\quelmodrin'
"$wine" reg delete "$entries\\quelmodrin" /f >/dev/null 2>&1

# 7. The player where it really is: registered by the user alone, in the
# other registry view only, or after an entry whose folder holds another
# program (an installer's cache). Each install is removed again.
mkdir -p "$drive_c/My Player/quelmodrin"; cp abi_host.exe "$drive_c/My Player/quelmodrin/quelmodrin.exe"
register "$user_entries" quelmodrin DisplayName 'quelmodrin 0.9.3.1'
register "$user_entries" quelmodrin InstallLocation 'C:\My Player\quelmodrin\'
installed_in "My Player/quelmodrin"
"$wine" reg delete "$user_entries\\quelmodrin" /f >/dev/null 2>&1
report "a player registered under HKCU alone is found"

mkdir -p "$drive_c/Other View/quelmodrin"; cp abi_host.exe "$drive_c/Other View/quelmodrin/quelmodrin.exe"
register "$entries" quelmodrin DisplayName 'quelmodrin 0.9.3.1' $other_view
register "$entries" quelmodrin UninstallString '"C:\Other View\quelmodrin\uninstall.exe" /x' $other_view
installed_in "Other View/quelmodrin"
"$wine" reg delete "$entries\\quelmodrin" /f $other_view >/dev/null 2>&1
report "a player registered only in the other registry view ($other_view) is found"

mkdir -p "$drive_c/ProgramData/Package Cache/quelmodrin"; cp abi_host.exe "$drive_c/ProgramData/Package Cache/quelmodrin/setup.exe"
cache_key="{0C5E1F3A-2B4D-4E6F-8A9B-C1D2E3F40516}" player_key="{7B2D9E41-5C6A-4F8B-9D0E-1F2A3B4C5D6E}"
register "$entries" "$cache_key" DisplayName 'quelmodrin 0.9.3.1 (setup cache)'
register "$entries" "$cache_key" UninstallString '"C:\ProgramData\Package Cache\quelmodrin\setup.exe" /uninstall'
register "$entries" "$player_key" DisplayName 'quelmodrin 0.9.3.1'
register "$entries" "$player_key" InstallLocation 'C:\Players\quelmodrin'
installed_in "Players/quelmodrin"
[ -e "$drive_c/ProgramData/Package Cache/quelmodrin/components" ] && fail "installed into the setup cache"
"$wine" reg delete "$entries\\$cache_key" /f >/dev/null 2>&1
"$wine" reg delete "$entries\\$player_key" /f >/dev/null 2>&1
report "an entry whose folder holds setup.exe but no quelmodrin.exe is passed over"

# 8. A second folder moves the install: the first one's files go (its
# settings stay), the entry names the second alone, with nothing left of
# the first (the components folder the first install made).
second="$drive_c/Second/quelmodrin"
mkdir -p "$second/components"; cp abi_host.exe "$second/quelmodrin.exe"
run 'installer.exe /S /D=C:\Players\quelmodrin'; status=$?
[ $status -eq 0 ] || fail "the first install exited $status"
run 'installer.exe /S /D=C:\Second\quelmodrin'; status=$?
[ $status -eq 0 ] || fail "the second install exited $status"
for file in "${ours[@]}"; do
  [ -e "$found/$file" ] && fail "$file is left in the first folder"
  [ -f "$second/$file" ] || fail "no $file in the second folder"
done
[ -e "$found/components" ] && fail "the components folder the first install made is left"
[ -e "$found/languages" ] && fail "the languages folder is left in the first folder"
the_release_languages "$second"
[ -f "$found/krelvashimon.ini" ] || fail "the first folder's settings went"
values=$(entry krelvashimon "$user_entries")
[ "$(value InstallLocation "$values")" = 'C:\Second\quelmodrin' ] || fail "the entry names [$(value InstallLocation "$values")]"
grep -q CreatedComponentsFolder <<<"$values" && fail "CreatedComponentsFolder is left from the first folder"
run "$(value QuietUninstallString "$values")"
until_gone "$second/krelvashimon-uninstall.exe" || fail "the second folder's uninstall did not finish"
[ -d "$second/components" ] || fail "the uninstall removed the player's own components folder"
report "a second folder moves the install: the first folder's files and the entry's values for it go"

# A folder is what it is, whatever its name or the links on its way.
# A letter in the prefix's dosdevices stands in for subst, a Unix symbolic
# link for a junction. Each row ends with the install removed again.
# uninstalled FOLDER: the quiet uninstall of our one entry has removed it.
uninstalled() {
  local keys=$entries quiet
  [ -n "$(entry krelvashimon "$user_entries")" ] && keys=$user_entries
  quiet=$(value QuietUninstallString "$(entry krelvashimon "$keys")")
  [ -n "$quiet" ] && run "$quiet"
  until_gone "$1/krelvashimon-uninstall.exe" || fail "the uninstall of [$quiet] did not finish"
}
# our_entries: how many entries of ours there are, the user's and every user's.
our_entries() { every_entry | grep -c '\\krelvashimon\]$'; }
# installed_twice FIRST SECOND: installs into the folder $twice under the
# name FIRST, then under SECOND; one install is left, with all its files.
twice="$drive_c/Twice/quelmodrin"
mkdir -p "$twice"; cp abi_host.exe "$twice/quelmodrin.exe"
ln -sfn ../drive_c/Twice "$WINEPREFIX/dosdevices/s:"
installed_twice() {
  run "installer.exe /S /D=$1"; status=$?
  [ $status -eq 0 ] || fail "the install as $1 exited $status"
  run "installer.exe /S /D=$2"; status=$?
  [ $status -eq 0 ] || fail "the install as $2 exited $status"
  for file in "${ours[@]}"; do [ -f "$twice/$file" ] || fail "no $file after the install as $2"; done
  [ "$(our_entries)" -eq 1 ] || fail "$(our_entries) entries of ours"
  values=$(entry krelvashimon "$user_entries")
  case $(value InstallLocation "$values") in
    'C:\Twice\quelmodrin' | 'S:\quelmodrin') ;;
    *) fail "the entry names [$(value InstallLocation "$values")]" ;;
  esac
  size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$values")
  [ $((16#${size:-0})) -gt 0 ] || fail "EstimatedSize is 0"
  uninstalled "$twice"
  report "one folder installed as $1, then as $2: exit 0, one entry, every file kept"
}
installed_twice 'S:\quelmodrin' 'C:\Twice\quelmodrin'
installed_twice 'C:\Twice\quelmodrin' 'S:\quelmodrin'
rm -f "$WINEPREFIX/dosdevices/s:"

# A link that a standard user owns, to a folder only an administrator may
# change: the install, and its entry, are the folder itself.
linked="$drive_c/Program Files/Linked"
mkdir -p "$linked"; cp abi_host.exe "$linked/quelmodrin.exe"; every_users "$drive_c/Program Files" "$linked"
ln -sfn "$linked" "$drive_c/qp"
run 'installer.exe /S /D=C:\qp'; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
values=$(entry krelvashimon)
[ "$(value InstallLocation "$values")" = 'C:\Program Files\Linked' ] ||
  fail "the entry names [$(value InstallLocation "$values")], want C:\\Program Files\\Linked"
grep -q 'qp' <<<"$values" && fail "the entry names the link: $(grep qp <<<"$values" | head -2)"
rm "$drive_c/qp"
uninstalled "$linked"
report "/D= through a link to a folder for every user: the entry names the folder, not the link"

# The earlier install's folder has since become a link to another folder
# that holds our files: a move to a new folder leaves that one as it was.
old="$drive_c/Old/quelmodrin" victim="$drive_c/Victim/quelmodrin" new="$drive_c/New/quelmodrin"
mkdir -p "$old" "$new" "$(dirname "$victim")"
cp abi_host.exe "$old/quelmodrin.exe"; cp abi_host.exe "$new/quelmodrin.exe"
run 'installer.exe /S /D=C:\Old\quelmodrin' || fail "the install into C:\\Old\\quelmodrin failed"
mv "$old" "$victim"; ln -sfn "$victim" "$old"
folder_files "$victim" >before.snapshot
run 'installer.exe /S /D=C:\New\quelmodrin'; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
folder_files "$victim" >after.snapshot
cmp -s before.snapshot after.snapshot || fail "the link's target changed: $(diff before.snapshot after.snapshot | head -4 | tr '\n' ' ')"
[ "$(value InstallLocation "$(entry krelvashimon "$user_entries")")" = 'C:\New\quelmodrin' ] || fail "the entry does not name C:\\New\\quelmodrin"
[ "$(our_entries)" -eq 1 ] || fail "$(our_entries) entries of ours"
rm "$old"
uninstalled "$new"
report "the earlier folder turned into a link: its target's files untouched, the entry names the new folder"

# The install's folder has since become a link to another folder that holds
# our files: the uninstaller started there removes nothing and exits 2.
gone="$drive_c/Gone/quelmodrin" elsewhere="$drive_c/Elsewhere/quelmodrin"
mkdir -p "$gone" "$(dirname "$elsewhere")"; cp abi_host.exe "$gone/quelmodrin.exe"
run 'installer.exe /S /D=C:\Gone\quelmodrin' || fail "the install into C:\\Gone\\quelmodrin failed"
mv "$gone" "$elsewhere"; ln -sfn "$elsewhere" "$gone"
folder_files "$elsewhere" >before.snapshot
run '"C:\Gone\quelmodrin\krelvashimon-uninstall.exe" /S _?=C:\Gone\quelmodrin'; status=$?
[ $status -eq 2 ] || fail "the uninstaller exited $status, want 2"
folder_files "$elsewhere" >after.snapshot
cmp -s before.snapshot after.snapshot || fail "the link's target changed: $(diff before.snapshot after.snapshot | head -4 | tr '\n' ' ')"
[ -n "$(entry krelvashimon "$user_entries")" ] || fail "the entry went"
rm "$gone"; mv "$elsewhere" "$gone"
uninstalled "$gone"
report "the install's folder turned into a link: its uninstaller removes nothing there and exits 2"

# A kept settings file in a folder for every user: one that others may
# change (under Wine, one the user owns) is written anew with the same
# bytes, so that it takes the folder's rights; one only an administrator
# may change stays the same file.
kept="$drive_c/Program Files/Kept"
mkdir -p "$kept"; cp abi_host.exe "$kept/quelmodrin.exe"
for owner in the_user another; do
  printf '[krelvashimon]\r\nmenu=Kept\r\n' >"$kept/krelvashimon.ini"
  [ $owner = another ] && chown "$not_the_user" "$kept/krelvashimon.ini"
  every_users "$drive_c/Program Files" "$kept"
  cp "$kept/krelvashimon.ini" settings.before
  before=$(stat -c %i "$kept/krelvashimon.ini")
  run 'installer.exe /S /D=C:\Program Files\Kept'; status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
  cmp -s settings.before "$kept/krelvashimon.ini" || fail "the settings changed"
  after=$(stat -c %i "$kept/krelvashimon.ini")
  if [ $owner = the_user ]; then
    [ "$before" != "$after" ] || fail "the file others may change is the same file"
  else
    [ "$before" = "$after" ] || fail "a file only an administrator may change was written anew"
  fi
  uninstalled "$kept"
  report "a kept settings file owned by $owner in a folder for every user: same bytes$([ $owner = the_user ] && echo ', a new file')"
done

# The install folder replaced by a link after it was checked, while the
# elevated instance's summary page waits (--wine64 only, which can show
# and press it): the Install button writes nowhere. The link is made on the
# Unix side, which the folders held open cannot stop under Wine as they
# stop a rename on Windows.
if [ "$mode" = wine64 ]; then
  timeout 20 "$WINESERVER" -k; timeout 60 "$WINESERVER" -w
  press_button=${window_text%/*}/press_button.exe
  swapped="$drive_c/Program Files/Swapped" target="$drive_c/Program Files/Target"
  mkdir -p "$swapped" "$target"; cp abi_host.exe "$swapped/quelmodrin.exe"; cp abi_host.exe "$target/quelmodrin.exe"
  every_users "$drive_c/Program Files" "$swapped" "$target"
  KRELVASHIMON_COMMAND_LINE='installer.exe /ELEVATED /D=C:\Program Files\Swapped' "$wine" run_command_line.exe >/dev/null 2>&1 &
  starter=$!
  for _ in $(seq 240); do
    "$wine" "$window_text" "" 2>/dev/null | tr -d '\r' | grep -qxF 'Button: &Install' && break; sleep 0.5
  done
  mv "$swapped" "$swapped.checked"; ln -s "$target" "$swapped"
  "$wine" "$press_button" krelvashimon '&Install' >/dev/null 2>&1 || fail "no Install button to press"
  # Until the box that refuses, or the finish page, shows.
  for _ in $(seq 240); do
    "$wine" "$window_text" "" 2>/dev/null | tr -d '\r' | grep -qxE 'Button: (OK|&Finish)' && break; sleep 0.5
  done
  [ "$(ls "$target")" = quelmodrin.exe ] || fail "it installed through the link: $(ls "$target" | tr '\n' ' ')"
  [ "$(ls "$swapped.checked")" = quelmodrin.exe ] || fail "it installed into the folder checked"
  for _ in $(seq 30); do
    "$wine" taskkill /f /im installer.exe >/dev/null 2>&1
    for _ in $(seq 10); do kill -0 "$starter" 2>/dev/null || break 2; sleep 0.2; done
  done
  wait "$starter"
  rm "$swapped"; mv "$swapped.checked" "$swapped"
  report "the folder replaced by a link between the check and Install: nothing is written through it"
fi

# 9. The language Windows shows (--wine64 only; see the top): what the
# installer's windows say, read while they wait for a person, then ended.
# shown_while LOCALE COMMAND_LINE WORDS...: starts it under that language,
# and writes to shown.txt what its windows show once they show WORDS, or
# once its window has shown for ten readings without them.
shown_while() {
  local locale=$1 command_line=$2; shift 2
  local want words seen=0
  KRELVASHIMON_COMMAND_LINE=$command_line LC_ALL=$locale LANG=$locale "$wine" run_command_line.exe >/dev/null 2>&1 &
  local starter=$!
  for _ in $(seq 120); do
    "$wine" "$window_text" "" 2>/dev/null | tr -d '\r' >shown.txt
    want=0; for words in "$@"; do grep -qxF -- "$words" shown.txt || want=1; done
    [ $want -eq 0 ] && break
    grep -q '^window: .*krelvashimon' shown.txt && seen=$((seen + 1))
    [ $seen -lt 10 ] || break
    sleep 0.5
  done
  # Ended again until it has: an installer slow to start may not be there
  # yet to be ended the first time.
  for _ in $(seq 30); do
    "$wine" taskkill /f /im installer.exe >/dev/null 2>&1
    for _ in $(seq 10); do kill -0 "$starter" 2>/dev/null || break 2; sleep 0.2; done
  done
  wait "$starter"
  for words in "$@"; do grep -qxF -- "$words" shown.txt || fail "no line [$words]"; done
  [ ${#problems[@]} -eq 0 ] || fail "shown: $(tr '\n' '|' <shown.txt)"
}
if [ "$mode" = wine64 ]; then
  # The windows are read under servers of their own, as before: under the
  # one that lived on from the silent rows, a run once stalled here until
  # its time ran out.
  timeout 20 "$WINESERVER" -k; timeout 60 "$WINESERVER" -w
  # The elevated instance shows the summary page first: a page of ours in
  # German, with Modern UI's own German around it; nothing is installed.
  # (The folder's name is ASCII, which reaches the installer whether or not
  # the C library has the German locale.)
  german="$drive_c/Program Files/Spieler"
  mkdir -p "$german"; cp abi_host.exe "$german/quelmodrin.exe"; every_users "$german"
  shown_while de_DE.UTF-8 'installer.exe /ELEVATED /D=C:\Program Files\Spieler' \
    'Static: Bereit zur Installation' \
    'Static: Was installiert wird, für den Player quelmodrin.exe' \
    'Static: In C:\Program Files\Spieler:' \
    'Static:       krelvashimon-settings.exe, das Einstellungsfenster' \
    'Static:       languages\*.dll, die Sprachen des Einstellungsfensters' \
    'Static:       krelvashimon.ini: Beispieleinstellungen, jede erklärt' \
    'Static: Im Startmenü aller Benutzer: krelvashimon settings' \
    'Static: Schließen Sie den Player, bevor Sie fortfahren.' \
    'Button: &Installieren'
  grep -qF 'Ready to install' shown.txt && fail "English on the German page"
  [ "$(ls "$german")" = quelmodrin.exe ] || fail "it installed: $(ls "$german" | tr '\n' ' ')"
  report "a German Windows: the summary page in German"

  # A /D= that names no folder: the box that says so, in each language,
  # and in English where Windows speaks a language the installer lacks.
  mapfile -t boxes <<'BOXES'
de_DE.UTF-8|German|Der mit /D= angegebene Ordner ist ungültig: Er muss ein vollständiger Pfad (nicht das Stammverzeichnis eines Laufwerks, nicht in Anführungszeichen) auf einem vorhandenen Laufwerk sein.|Es wurde nichts installiert.
fr_FR.UTF-8|French|Le dossier indiqué par /D= n'est pas un dossier valide : il doit s'agir d'un chemin complet (pas la racine d'un lecteur, pas entre guillemets) sur un lecteur qui existe.|Rien n'a été installé.
es_ES.UTF-8|Spanish|La carpeta indicada con /D= no es una carpeta válida: debe ser una ruta completa (no la raíz de una unidad, no entre comillas) en una unidad que exista.|No se ha instalado nada.
it_IT.UTF-8|Italian|La cartella indicata con /D= non è una cartella valida: deve essere un percorso completo (non la radice di un'unità, non tra virgolette) su un'unità esistente.|Non è stato installato nulla.
pt_BR.UTF-8|Brazilian Portuguese|A pasta indicada com /D= não é uma pasta válida: ela deve ser um caminho completo (não a raiz de uma unidade, não entre aspas) em uma unidade existente.|Nada foi instalado.
pl_PL.UTF-8|Polish|Folder podany w /D= nie jest prawidłowym folderem: musi to być pełna ścieżka (nie katalog główny dysku, nie w cudzysłowie) na istniejącym dysku.|Niczego nie zainstalowano.
ru_RU.UTF-8|Russian|Папка, заданная параметром /D=, недопустима: нужен полный путь (не корневой каталог диска и не в кавычках) на существующем диске.|Ничего не установлено.
ja_JP.UTF-8|Japanese|/D= で指定されたフォルダーは有効なフォルダーではありません。存在するドライブ上のフル パスを、引用符で囲まずに指定してください (ドライブのルートは指定できません)。|何もインストールされませんでした。
zh_CN.UTF-8|Chinese (Simplified)|用 /D= 指定的文件夹无效：它必须是现有驱动器上的完整路径（不能是驱动器的根目录，也不能带引号）。|未安装任何内容。
nl_NL.UTF-8|English, for a language the installer lacks|The folder given with /D= is not a valid folder: it must be a full path (not a drive's root, not in quotes) on a drive that exists.|Nothing was installed.
BOXES
  for box in "${boxes[@]}"; do
    IFS='|' read -r locale language why nothing <<<"$box"
    shown_while "$locale" 'installer.exe /D=C:\' "Static: $why" "Static: $nothing"
    report "$locale: the box of a /D= that names no folder, in $language"
  done
fi

summary
