#!/bin/bash
# The installer under 32-bit Wine, silently, as an administrator's script
# would run it: the default folder taken from a player's Uninstall entry; an
# install over a hand-made earlier one in a folder under Program Files named
# in Cyrillic and an emoji, whose UTF-16 settings file must stay byte for
# byte; the Uninstall entry's values; the installed component loaded by the
# test host from there; a DLL held open, which must stop the install before
# anything changes; and the quiet uninstall, which removes what the
# installer put there and nothing else. With INSTALLER_ROWS=once, only the
# first install and its quiet uninstall run.
#
#   installer_test.sh [--wine64] INSTALLER.exe krelvashimon.dll abi_host.exe hold_file.exe run_command_line.exe LABEL
#   (WINE: the Wine command, default wine; --wine64: wine64 in a prefix of
#   the run's own)
#
# Command lines go to the installer exactly as written (run_command_line):
# Wine would quote an argument holding a space, and NSIS ignores a quoted
# "/D=".
set -u
export LC_ALL=C.UTF-8
work=$(mktemp -d)
holder=""
wine=${WINE:-wine} stop_wine=:
if [ "$1" = --wine64 ]; then
  shift
  source "$(dirname "$0")/../scripts/wine.sh"
  wine_prefix "$work/prefix"
  wine=$WINE64 stop_wine=wine_stop
fi
label=$6
cleanup() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; $stop_wine; rm -rf "$work"; }
trap cleanup EXIT
cp "$1" "$work/installer.exe"; cp "$2" "$work/krelvashimon.dll"; cp "$3" "$work/abi_host.exe"
cp "$4" "$work/hold_file.exe"; cp "$5" "$work/run_command_line.exe"
cd "$work" || exit 1

entries='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
drive_c=$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')
drive_c=${drive_c%/}
rows=0 passed=0 problems=()
fail() { problems+=("$*"); }
report() {
  rows=$((rows + 1))
  if [ ${#problems[@]} -eq 0 ]; then passed=$((passed + 1)); echo "ok   $1"
  else echo "FAIL $1"; printf '     %s\n' "${problems[@]}"; fi
  problems=()
}
# run COMMAND_LINE: runs it as cmd.exe would pass it; its exit status.
run() { KRELVASHIMON_COMMAND_LINE=$1 "$wine" run_command_line.exe >"$work/run.out" 2>/dev/null; }
# entry NAME: the Uninstall entry's values as `reg export` writes them
# (UTF-16, which keeps any script), in UTF-8; empty when there is none.
entry() {
  rm -f "$work/entry.reg"
  "$wine" reg export "$entries\\$1" 'C:\entry.reg' /y >/dev/null 2>&1 &&
    iconv -f UTF-16 -t UTF-8 <"$drive_c/entry.reg" | tr -d '\r'
  rm -f "$drive_c/entry.reg"
}
# snapshot FOLDER: every file under it with its checksum, and our entry.
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); entry krelvashimon; }
# until_gone FILE: waits up to 60 s (the uninstaller runs from a copy of
# itself, after its own process has ended).
until_gone() { local i; for i in $(seq 120); do [ -e "$1" ] || return 0; sleep 0.5; done; return 1; }
ours=(components/krelvashimon.dll krelvashimon-settings.exe krelvashimon-host.exe krelvashimon-README.txt
      krelvashimon-LICENSE.txt krelvashimon-uninstall.exe)
shortcut() { find "$drive_c/ProgramData" "$drive_c/users" -name 'krelvashimon settings.lnk' 2>/dev/null | head -1; }

# 1. No /D and no earlier install: the folder of a player named in the
# Uninstall entries.
found="$drive_c/Players/quelmodrin"
mkdir -p "$found"; cp abi_host.exe "$found/quelmodrin.exe"
"$wine" reg add "$entries\\quelmodrin" /v DisplayName /d 'quelmodrin 0.9.3.1' /f >/dev/null 2>&1
"$wine" reg add "$entries\\quelmodrin" /v InstallLocation /d 'C:\Players\quelmodrin' /f >/dev/null 2>&1
run 'installer.exe /S'; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
cmp -s krelvashimon.dll "$found/components/krelvashimon.dll" || fail "no component in C:\\Players\\quelmodrin\\components"
[ -f "$found/krelvashimon.ini" ] || fail "no sample settings file where there was none"
report "the default folder: a player's InstallLocation from its Uninstall entry"

quiet=$(entry krelvashimon | sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g; s/\\"/"/g')
[ "$quiet" = '"C:\Players\quelmodrin\krelvashimon-uninstall.exe" /S' ] || fail "QuietUninstallString is [$quiet]"
run "$quiet"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
until_gone "$found/krelvashimon-uninstall.exe" || fail "the uninstaller is still there after a minute"
[ -e "$found/components" ] && fail "the components folder it made is left"
[ -f "$found/krelvashimon.ini" ] || fail "the settings file was removed"
[ -f "$found/quelmodrin.exe" ] || fail "the player's own program was removed"
[ -z "$(entry krelvashimon)" ] || fail "the Uninstall entry is left"
report "the quiet uninstall there: the folder it made goes, the settings stay"
"$wine" reg delete "$entries\\quelmodrin" /f >/dev/null 2>&1
summary() { echo "installer ($label): $passed of $rows rows as expected"; [ "$passed" -eq "$rows" ]; }
if [ "${INSTALLER_ROWS:-all}" = once ]; then summary; exit; fi

# 2. Over a hand-made earlier install, in a folder no code page holds.
player_name='Плеер 🎵'
player="$drive_c/Program Files/$player_name"
player_windows="C:\\Program Files\\$player_name"
mkdir -p "$player/components"
cp abi_host.exe "$player/quelmodrin.exe"
printf 'an older krelvashimon.dll' >"$player/components/krelvashimon.dll"
printf 'an older settings window' >"$player/krelvashimon-settings.exe"
printf 'the player'"'"'s own notes\r\n' >"$player/notes.txt"
{ printf '\xff\xfe'; printf '; mine\r\n[krelvashimon]\r\nmenu=Moja muzyka\r\npath=C:\\Музыка\r\n' | iconv -f UTF-8 -t UTF-16LE; } \
  >"$player/krelvashimon.ini"
cp "$player/krelvashimon.ini" settings.before
run "installer.exe /S /D=$player_windows"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
cmp -s krelvashimon.dll "$player/components/krelvashimon.dll" || fail "the DLL in components is not the build's"
cmp -s settings.before "$player/krelvashimon.ini" || fail "the UTF-16 settings file changed"
for file in "${ours[@]}"; do [ -f "$player/$file" ] || fail "no $file"; done
grep -q 'Permission is hereby granted' "$player/krelvashimon-LICENSE.txt" 2>/dev/null || fail "the license is not the MIT License"
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut"
report "over an earlier install in \"$player_windows\": the settings file kept byte for byte"

values=$(entry krelvashimon)
for want in '"DisplayName"="krelvashimon 1.31"' '"DisplayVersion"="1.31"' '"Publisher"="the krelvashimon authors"' \
  "\"InstallLocation\"=\"C:\\\\Program Files\\\\$player_name\"" \
  "\"UninstallString\"=\"\\\"C:\\\\Program Files\\\\$player_name\\\\krelvashimon-uninstall.exe\\\"\"" \
  "\"QuietUninstallString\"=\"\\\"C:\\\\Program Files\\\\$player_name\\\\krelvashimon-uninstall.exe\\\" /S\""; do
  grep -qxF -- "$want" <<<"$values" || fail "the entry lacks $want"
done
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$values")
[ -n "$size" ] && [ $((16#$size)) -gt 0 ] || fail "no EstimatedSize"
[ ${#problems[@]} -eq 0 ] || problems+=("the entry: $values")
report "the Uninstall entry: name, version, publisher, location, size, both uninstall commands"

out=$(cd "$player" && "$wine" quelmodrin.exe menu 2>/dev/null | tr -d '\r')
[ "$out" = "label: Moja muzyka" ] || fail "the host printed [$out], want [label: Moja muzyka]"
out=$(cd "$player" && "$wine" quelmodrin.exe run 2>/dev/null | tr -d '\r')
[ "$out" = "run: requested" ] || fail "the host printed [$out], want [run: requested]"
report "the installed component, loaded from components by the test host, reads the kept settings and runs"

# 3. A running player holds the DLL, or the settings window is open: a
# silent install fails and changes nothing. The DLL there is an older one,
# so that a write shows.
printf 'an older krelvashimon.dll' >"$player/components/krelvashimon.dll"
snapshot "$player" >before.snapshot
for held_file in components/krelvashimon.dll krelvashimon-settings.exe; do
  rm -f held
  (cd "$player/$(dirname "$held_file")" && exec "$wine" "$work/hold_file.exe" "$(basename "$held_file")") >held 2>/dev/null &
  holder=$!
  for _ in $(seq 150); do grep -q held held 2>/dev/null && break; sleep 0.2; done
  if grep -q held held; then
    run "installer.exe /S /D=$player_windows"; status=$?
    [ $status -ne 0 ] || fail "exit status 0 while $held_file was held"
    snapshot "$player" >after.snapshot
    cmp -s before.snapshot after.snapshot || fail "files changed: $(diff before.snapshot after.snapshot | head -5)"
  else
    fail "hold_file never held $held_file"
  fi
  kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; holder=""
  "$wine" taskkill /f /im hold_file.exe >/dev/null 2>&1
  report "$held_file held open: the silent install exits $status, every file as it was"
done

# 4. The quiet uninstall: what it put there goes; the settings file, the
# player's files and the components folder that was there before stay.
quiet=$(sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' <<<"$values" | sed 's/\\\\/\\/g; s/\\"/"/g')
run "$quiet"; status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
until_gone "$player/krelvashimon-uninstall.exe" || fail "the uninstaller is still there after a minute"
for file in "${ours[@]}"; do [ -e "$player/$file" ] && fail "$file is left"; done
[ -z "$(shortcut)" ] || fail "the shortcut is left"
[ -z "$(entry krelvashimon)" ] || fail "the Uninstall entry is left"
cmp -s settings.before "$player/krelvashimon.ini" || fail "the settings file changed or went"
[ -f "$player/quelmodrin.exe" ] && [ -f "$player/notes.txt" ] || fail "the player's own files went"
[ -d "$player/components" ] || fail "the player's components folder went"
report "the quiet uninstall: its files and entry gone, the settings and the player's files kept"

summary
