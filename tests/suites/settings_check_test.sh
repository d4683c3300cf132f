#!/bin/bash
# The host program's settings check against a table of settings files: for
# each row, the exact warning lines in order, the exit status, and any other
# line that must appear. Run with the native host program, or with
# --wine64 and the Windows one, which reads through the platform's own
# reader and can tell whether a folder exists.
#
#   settings_check_test.sh HOST
#   settings_check_test.sh --wine64 HOST.exe
#   settings_check_test.sh --wine HOST.exe [LABEL]
#
# SETTINGS_CHECK_ROWS=32-bit runs only the rows marked on_32bit=1: those
# whose result could differ in a 32-bit build (the ANSI code page, the wide
# and narrow calls, UTF-16 text, long paths and values, and each kind of
# refusal once). The emulated VM runs these on the shipped 32-bit program;
# the 64-bit twin runs every row under wine64.
set -u
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
trap 'end_programs; rm -rf "$work"' EXIT
start_programs "$1" "$work" persistent
if [ $platform = windows ]; then
  label=${3:-$label}
  cp "$2" "$work/krelvashimon-host.exe"
  run_check() { (cd "$work" && env ${check_locale:+LC_ALL=$check_locale} "$wine" ./krelvashimon-host.exe check "$@"); }
else
  cp "$1" "$work/krelvashimon-host"
  run_check() { (cd "$work" && ./krelvashimon-host check "$@"); }
fi
export LC_ALL=C.UTF-8
left=0
rows_wanted=${SETTINGS_CHECK_ROWS:-all}
case $rows_wanted in all | 32-bit) ;; *) echo "SETTINGS_CHECK_ROWS must be all or 32-bit, not $rows_wanted"; exit 2 ;; esac

# row NAME CONTENT EXPECTATION... [-- ARGS]: writes CONTENT to the settings
# file beside the host program (=none: no file; =keep: the file as the
# caller wrote it) and runs "check ARGS" (no ARGS: that file). An
# expectation is:
#   "warning: ..."      one warning line, exact; together they are all of them, in order
#   "shows: TEXT"       a line of standard output contains TEXT
#   "error: TEXT"       standard error contains TEXT
#   "status: N"         the exit status (else 1 with warnings, 0 without)
# prefixed with "native " or "windows " when it holds on one build only.
row() {
  local name=$1 content=$2; shift 2
  if [ "$rows_wanted" = 32-bit ] && [ -z "${on_32bit:-}" ]; then left=$((left + 1)); return 0; fi
  local expected=() args=() entry
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then shift; args=("$@"); break; fi
    entry=$1; shift
    case $entry in
      "native "*) [ $platform = native ] && expected+=("${entry#native }") ;;
      "windows "*) [ $platform = windows ] && expected+=("${entry#windows }") ;;
      *) expected+=("$entry") ;;
    esac
  done
  case $content in
    =keep) ;;
    =none) rm -f "$work/krelvashimon.ini" ;;
    *) printf '%s' "$content" >"$work/krelvashimon.ini" ;;
  esac

  local out err status before=""
  [ -f "$work/krelvashimon.ini" ] && before=$(md5sum <"$work/krelvashimon.ini")
  run_check "${args[@]}" >"$work/stdout" 2>"$work/stderr"; status=$?
  out=$(tr -d '\r' <"$work/stdout")
  err=$(tr -d '\r' <"$work/stderr")

  local want_warnings="" want_status=""
  for entry in "${expected[@]}"; do
    case $entry in
      "warning: "*) want_warnings+="$entry"$'\n' ;;
      "shows: "*) grep -qF -- "${entry#shows: }" <<<"$out" || fail "missing line: ${entry#shows: }" ;;
      "error: "*) grep -qF -- "${entry#error: }" <<<"$err" || fail "missing on standard error: ${entry#error: }" ;;
      "status: "*) want_status=${entry#status: } ;;
    esac
  done
  local got_warnings
  got_warnings=$(grep '^warning: ' <<<"$out")
  [ -n "$got_warnings" ] && got_warnings+=$'\n'
  [ "$got_warnings" = "$want_warnings" ] || fail "warnings differ"
  [ -n "$want_status" ] || { [ -n "$want_warnings" ] && want_status=1 || want_status=0; }
  [ "$status" = "$want_status" ] || fail "exit status $status, want $want_status"
  if [ -n "$before" ] && [ "$(md5sum <"$work/krelvashimon.ini")" != "$before" ]; then
    fail "the check changed the settings file"
  fi

  if report "$name: exit $status"; then
    { grep -e '^warning: ' -e '^Explorer request: ' -e '^note: ' <<<"$out"; [ -n "$err" ] && echo "$err"; } |
      sed 's/^/       /'
  else
    echo "     expected warnings:"; printf '%s' "$want_warnings" | sed 's/^/       /'
    echo "     output:"; sed 's/^/       /' <<<"$out"
    [ -n "$err" ] && sed 's/^/     stderr: /' <<<"$err"
  fi
}

long_label=$(printf 'L%.0s' $(seq 300))
longest_path='C:\'$(printf 'p%.0s' $(seq 1020))
too_long_path='C:\'$(printf 'p%.0s' $(seq 1021))
path_259='C:\'$(printf 'p%.0s' $(seq 256))
path_260='C:\'$(printf 'p%.0s' $(seq 257))

on_32bit=1 row "the shipped sample file" "$(cat "$root/package/krelvashimon.ini")" \
  'shows: menu = "Explorer" (from the file): the command'"'"'s label is "Explorer"' \
  'shows: Explorer request: open Explorer.exe, parameters " /e,/root,C:\", window normal (show command 1)' \
  'native shows: note: this build cannot judge Windows paths, so whether C:\ exists is not checked'

row "a clean edited file" $'[KrelVashimon]\nmenu=Music folder\nlocation=playback\npath=C:\\windows\nroot=0\nshow=Maximize\n' \
  'shows: location = "playback" (from the file): the command sits in the Playback menu' \
  'shows: folder = "1" (default): Explorer shows its folder tree' \
  'shows: Explorer request: open Explorer.exe, parameters " /e,C:\windows", window maximized (show command 3)'

on_32bit=1 row "no settings file beside the program" =none "status: 2" "error: no such file"
row "a missing file named on the command line" =none "status: 2" "error: cannot check" "error: nope.ini: no such file" -- nope.ini
mkdir -p "$work/folder.ini"
on_32bit=1 row "a directory named on the command line" =none "status: 2" "error: it is a directory" -- folder.ini
on_32bit=1 row "two files named" "[krelvashimon]" "status: 2" "error: usage" -- a.ini b.ini

row "a misspelt key, with the key it resembles" $'[krelvashimon]\nlocaton=playback\n' \
  'warning: locaton=playback: the component reads no key "locaton"; did you mean location?' \
  'shows: location = "view" (default)'
row "an unknown key resembling none" $'[krelvashimon]\ncolour=blue\n' \
  'warning: colour=blue: the component reads no key "colour"'
row "a key with no name" $'[krelvashimon]\nmenu=A\n=orphan\n' \
  'warning: =orphan: a line with no key name has no effect'
row "key names ignore letter case" $'[krelvashimon]\nMENU=A\nPath=:MyComputer\n' \
  'shows: menu = "A" (from the file)' 'shows: Explorer request: open Explorer.exe, parameters " /e,/root,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"'

row "a misspelt section, with the name it resembles" $'[krelvashimn]\nmenu=A\n' \
  'warning: no section [krelvashimon], so every key takes its default; did you mean [krelvashimn]?' \
  'shows: menu = "Explorer" (default)'
row "no section of ours, nothing close" $'[player]\nmenu=A\n' \
  'warning: no section [krelvashimon], so every key takes its default'
row "a second section and a repeated key" $'[krelvashimon]\nmenu=first\nMenu=second\n[Krelvashimon]\nshow=maximize\n' \
  'warning: a second section [Krelvashimon] is ignored; only the first, [krelvashimon], counts' \
  'warning: menu=first counts; the later line of its key is ignored: Menu=second' \
  'shows: show = "normal" (default)'

row "values that fall back in silence" $'[krelvashimon]\nroot=true\nfolder=yes\nshow=maximized\n' \
  'warning: root=true: neither 1 nor 0; the component takes it as 0 (off)' \
  'warning: folder=yes: neither 1 nor 0; the component takes it as 0 (off)' \
  'warning: show=maximized: not normal, maximize or minimize; the window opens normal' \
  'shows: Explorer request: open Explorer.exe, parameters " C:\", window normal (show command 1)'
row "a capitalised group" $'[krelvashimon]\nlocation=View\n' \
  'warning: location=View: begins with no group keyword (file, edit, view, playback or help, in lower case); the command goes to the player'"'"'s general group'
row "a group keyword followed by more" $'[krelvashimon]\nlocation=help me\n' \
  'shows: the command sits in the Help menu'
row "a label from an older release" $'[krelvashimon]\nmenu=Tools/Explorer\n' \
  'warning: menu=Tools/Explorer: a "/" marks a settings file from an older release; the player shows a "Configuration Error" box at every menu build'
on_32bit=1 row "a label cut at 254 bytes" $'[krelvashimon]\nmenu='"$long_label"$'\n' \
  "warning: menu=$long_label: 300 bytes in the ANSI code page; the label is cut at 254 bytes" \
  "shows: the command's label is \"${long_label:0:254}\""
on_32bit=1 row "the longest path passed whole" $'[krelvashimon]\npath='"$longest_path"$'\n' \
  "warning: path=$longest_path: 1023 characters; Explorer opens no folder whose path is longer than 259 characters, on any Windows: use a shorter path, a drive mapping or subst" \
  "windows warning: path=$longest_path: no such folder; Explorer will report it" \
  "shows: Explorer request: open Explorer.exe, parameters \" /e,/root,$longest_path\""
on_32bit=1 row "a path too long to pass whole" $'[krelvashimon]\npath='"$too_long_path"$'\n' \
  "warning: path=$too_long_path: 1024 characters, more than the 1023 that can be passed whole; the command opens nothing" \
  "shows: Explorer request: none, because a cut path would name another folder"
row "a path of 259 characters: no warning of its length" $'[krelvashimon]\npath='"$path_259"$'\n' \
  "windows warning: path=$path_259: no such folder; Explorer will report it"
row "a path of 260 characters: Explorer opens none so long" $'[krelvashimon]\npath='"$path_260"$'\n' \
  "warning: path=$path_260: 260 characters; Explorer opens no folder whose path is longer than 259 characters, on any Windows: use a shorter path, a drive mapping or subst" \
  "windows warning: path=$path_260: no such folder; Explorer will report it"
row "a comma: the target goes in quotes" $'[krelvashimon]\npath=D:\\Music\\Bach, J.S.\n' \
  'windows warning: path=D:\Music\Bach, J.S.: no such folder; Explorer will report it' \
  'shows: Explorer request: open Explorer.exe, parameters " /e,/root,"D:\Music\Bach, J.S."", window normal'
row "an equals sign: the target goes in quotes" $'[krelvashimon]\nroot=0\npath=D:\\Mix=1\n' \
  'windows warning: path=D:\Mix=1: no such folder; Explorer will report it' \
  'shows: Explorer request: open Explorer.exe, parameters " /e,"D:\Mix=1"", window normal'
row "a double quote in the path" $'[krelvashimon]\npath=D:\\"Music"\n' \
  'warning: path=D:\"Music": a double quote, which no Windows folder name holds; the command opens nothing' \
  "shows: nothing opens: no folder's name holds a double quote" \
  "shows: Explorer request: none, because no folder's name holds a double quote"
row "a folder that does not exist" $'[krelvashimon]\npath=D:\\No Such Folder\n' \
  'windows warning: path=D:\No Such Folder: no such folder; Explorer will report it' \
  'native shows: note: this build cannot judge Windows paths, so whether D:\No Such Folder exists is not checked'
row "the shell's own places never warn" $'[krelvashimon]\npath=:Desktop\nroot=1\n' \
  'shows: root = "1" (from the file): does not apply to :Desktop' \
  'shows: Explorer request: open Explorer.exe, parameters " /e,/select,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"'
{ printf '\xff\xfe'; printf '[krelvashimon]\r\nmenu=Musik \xc3\x9cbersicht \xc3\xa9\r\n' | iconv -f UTF-8 -t UTF-16LE; } \
  >"$work/krelvashimon.ini"
on_32bit=1 row "a UTF-16 file in the code page's letters" =keep \
  'shows: menu = "Musik Übersicht é" (from the file)' "shows: the command's label is \"Musik Übersicht é\""

# unicode_settings FILE LINE...: the lines as Notepad's "Unicode" saves them.
unicode_settings() {
  local file=$1; shift
  { printf '\xff\xfe'; printf '%s\r\n' "$@" | iconv -f UTF-8 -t UTF-16LE; } >"$file"
}
music_folder="$work/Музыка 音楽 🎵"
mkdir -p "$music_folder"
music_path="Z:$(tr / '\\' <<<"$music_folder")"
unicode_settings "$work/krelvashimon.ini" "[krelvashimon]" "path=$music_path"
on_32bit=1 row "a folder named in three scripts" =keep \
  "shows: Explorer request: open Explorer.exe, parameters \" /e,/root,$music_path\"" \
  "native shows: note: this build cannot judge Windows paths, so whether $music_path exists is not checked"
unicode_settings "$work/krelvashimon.ini" "[krelvashimon]" 'menu=Музыка ♫' 'location=help'
on_32bit=1 row "a label beyond the code page" =keep \
  'warning: menu=Музыка ♫: the player'"'"'s menus hold only the characters of the ANSI code page, so the label reads "?????? ?"'
# The label's limit is in bytes of the ANSI code page: 128 Japanese
# characters are 256 bytes in code page 932, which Wine takes from a
# Japanese locale (check_locale: LC_ALL for the Windows program alone);
# code page 1252 holds none of them.
japanese_label=$(printf '音%.0s' $(seq 128))
unicode_settings "$work/krelvashimon.ini" "[krelvashimon]" "menu=$japanese_label"
on_32bit=1 check_locale=ja_JP.UTF-8 row "a Japanese label of 128 characters: 256 bytes in code page 932" =keep \
  "windows warning: menu=$japanese_label: 256 bytes in the ANSI code page; the label is cut at 254 bytes" \
  "native warning: menu=$japanese_label: the player's menus hold only the characters of the ANSI code page, so the label reads \"$(printf '?%.0s' $(seq 128))\""
unicode_settings "$work/krelvashimon.ini" "[krelvashimon]" 'menu=Ābc'
row "a look-alike letter in the label" =keep \
  'warning: menu=Ābc: the player'"'"'s menus hold only the characters of the ANSI code page, so the label reads "Abc"'
on_32bit=1 row "UTF-8 without a byte-order mark" $'[krelvashimon]\nmenu=Café\npath=:MyComputer\n[other]\nx=Ж\n' \
  'warning: menu=Café: the file is UTF-8 without a byte-order mark, which is read as ANSI text, so the component reads menu=CafÃ©; save the file as UTF-16 (Notepad'"'"'s "UTF-16 LE", "Unicode" before Windows 10), or let set or the settings window convert it' \
  "shows: the command's label is \"CafÃ©\""
row "UTF-8 with its byte-order mark: Windows reads it as ANSI" $'\xef\xbb\xbf[krelvashimon]\nmenu=Café\n' \
  'warning: the file begins with a UTF-8 byte-order mark: Windows reads it as ANSI text, the mark'"'"'s three bytes part of the first line, so a header there is lost and its keys take their defaults (Wine reads it as UTF-8); save it as "Unicode" (Notepad'"'"'s "UTF-16 LE"), or let set or the settings window convert it' \
  "shows: the command's label is \"Café\""
{ printf '\xfe\xff'; printf '[krelvashimon]\r\nmenu=Big end\r\n' | iconv -f UTF-8 -t UTF-16BE; } >"$work/krelvashimon.ini"
row "UTF-16 BE: Windows reads no such file" =keep \
  'warning: the file is UTF-16 BE: Windows reads no such file, so every key takes its default there (Wine reads it); save it as "Unicode" (Notepad'"'"'s "UTF-16 LE"), or let set or the settings window convert it' \
  'shows: menu = "Big end" (from the file)'
# What Wine makes of the stray byte differs between its builds, so it ends
# a section of no interest here.
unicode_settings "$work/krelvashimon.ini" "[krelvashimon]" 'menu=Odd' '[other]'
printf 'x' >>"$work/krelvashimon.ini"
row "UTF-16 with a stray last byte" =keep \
  'warning: the file is UTF-16 text with a stray last byte (an odd number of bytes, as a command prompt'"'"'s "echo ... >>" leaves); set and the settings window save nothing until it is removed' \
  'shows: menu = "Odd" (from the file)'
row "a header without ]: the section to Windows, none to Wine" $'[krelvashimon\nmenu=A\n' \
  'warning: [krelvashimon: a header without "]"; Windows reads it as the section [krelvashimon], Wine as no header; set and the settings window write it as [krelvashimon]' \
  'warning: no section [krelvashimon], so every key takes its default'
row "a header with two ]: Windows ends the name at the first" $'[krelvashimon]x]\nmenu=A\n' \
  'warning: [krelvashimon]x]: Windows ends a section'"'"'s name at the first "]" and reads it as [krelvashimon], Wine at the last and reads another section; set and the settings window write it as [krelvashimon]' \
  'warning: no section [krelvashimon], so every key takes its default; did you mean [krelvashimon]x]?'
row "UTF-8 without a mark under a header with two ]: each line beyond ASCII of the section Windows reads" \
  $'[krelvashimon]x]\nmenu=Café\npath=:MyComputer\n  ; Ж\n[other]\nx=Ж\n' \
  'warning: [krelvashimon]x]: Windows ends a section'"'"'s name at the first "]" and reads it as [krelvashimon], Wine at the last and reads another section; set and the settings window write it as [krelvashimon]' \
  'warning: menu=Café: the file is UTF-8 without a byte-order mark, which is read as ANSI text, so the component reads menu=CafÃ©; save the file as UTF-16 (Notepad'"'"'s "UTF-16 LE", "Unicode" before Windows 10), or let set or the settings window convert it' \
  'warning: ; Ж: the file is UTF-8 without a byte-order mark, which is read as ANSI text, so the component reads ; Ð–; save the file as UTF-16 (Notepad'"'"'s "UTF-16 LE", "Unicode" before Windows 10), or let set or the settings window convert it' \
  'warning: no section [krelvashimon], so every key takes its default; did you mean [krelvashimon]x]?'
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' ';' >"$work/krelvashimon.ini"
on_32bit=1 row "a file over 1 MiB" =keep "status: 2" "error: is larger than 1 MiB, which no settings file is"
row "lines without =" $'[krelvashimon]\nshow maximize\n# comment\nnothing here\n[other]\nnot ours\n' \
  'warning: show maximize: a line without "=" sets nothing and is skipped; did you mean show=maximize?' \
  'warning: # comment: a line without "=" sets nothing and is skipped; comments begin with ";"' \
  'warning: nothing here: a line without "=" sets nothing and is skipped' \
  'shows: show = "normal" (default)'
row "a key given three times" $'[krelvashimon]\nshow=minimize\nSHOW=maximize\n  show = normal \n' \
  'warning: show=minimize counts; the later lines of its key are ignored: SHOW=maximize, show=normal' \
  'shows: show = "minimize" (from the file)'
unicode_settings "$work/Настройки ♫.ini" "[krelvashimon]" 'menu=Open'
on_32bit=1 row "a settings file named in another script" =keep \
  'shows: menu = "Open" (from the file)' -- "Настройки ♫.ini"

others=""
[ $left -eq 0 ] || others="; the other $left rows run on the 64-bit twin under wine64"
echo "summary: settings check ($label): $passed of $rows rows as expected$others"
[ "$passed" -eq "$rows" ]
