#!/bin/bash
# The settings writer through `krelvashimon-host set`, against a table of
# settings files. Each written row is read back key by key through the
# profile reader of the same build (on Windows the platform's own
# GetPrivateProfileStringW, and GetPrivateProfileStringA where the value is
# in the code page; natively our reader), and every line the row did not
# touch must be byte-equal before and after. Each refused or failed row must
# leave the file byte-identical and no file of its own beside it.
#
#   settings_writer_test.sh HOST PROFILE_DUMP
#   settings_writer_test.sh --wine64 HOST.exe PROFILE_DUMP.exe HOLD_FILE.exe
#   settings_writer_test.sh --wine HOST.exe PROFILE_DUMP.exe HOLD_FILE.exe [LABEL]
#
# SETTINGS_WRITER_ROWS=32-bit runs only the rows marked on_32bit=1: those
# whose result could differ in a 32-bit build (the ANSI code page, the wide
# and narrow calls, UTF-16 read back, long paths and values, and each kind
# of refusal once). The emulated VM runs these on the shipped 32-bit
# program; the 64-bit twin runs every row under wine64.
set -u
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
holder=""
cleanup() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; end_programs; rm -rf "$work"; }
trap cleanup EXIT
start_programs "$1" "$work" persistent
if [ $platform = windows ]; then
  label=${5:-$label}
  cp "$2" "$work/krelvashimon-host.exe"; cp "$3" "$work/profile_dump.exe"; cp "$4" "$work/hold_file.exe"
  run_set() { (cd "$work/player" && "$wine" ../krelvashimon-host.exe set --file krelvashimon.ini "$@"); }
  run_check() { (cd "$work/player" && "$wine" ../krelvashimon-host.exe check krelvashimon.ini "$@"); }
  dump() { (cd "$work/player" && "$wine" ../profile_dump.exe --read-back krelvashimon.ini 2>/dev/null | tr -d '\r'); }
else
  cp "$1" "$work/krelvashimon-host"; cp "$2" "$work/profile_dump"
  run_set() { (cd "$work/player" && ../krelvashimon-host set --file krelvashimon.ini "$@"); }
  run_check() { (cd "$work/player" && ../krelvashimon-host check krelvashimon.ini "$@"); }
  dump() { (cd "$work/player" && ../profile_dump --read-back krelvashimon.ini); }
fi
export LC_ALL=C.UTF-8
mkdir -p "$work/player"
file=$work/player/krelvashimon.ini
skipped=() left=0
row_output=("$work/stdout" "$work/stderr")
rows_wanted=${SETTINGS_WRITER_ROWS:-all}
case $rows_wanted in all | 32-bit) ;; *) echo "SETTINGS_WRITER_ROWS must be all or 32-bit, not $rows_wanted"; exit 2 ;; esac
# chosen [ROWS]: true when the row that follows (or the ROWS rows of a
# block) runs; else they are counted as left to the 64-bit twin.
chosen() {
  if [ "$rows_wanted" = all ] || [ -n "${on_32bit:-}" ]; then return 0; fi
  left=$((left + ${1:-1})); return 1
}

utf16le() { printf '\xff\xfe'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
utf8_marked() { printf '\xef\xbb\xbf'; printf "$1"; }
utf16be() { printf '\xfe\xff'; printf "$1" | iconv -f UTF-8 -t UTF-16BE; }
cp1252() { printf "$1" | iconv -f UTF-8 -t CP1252; }

# mark_of FILE: the byte-order mark it starts with (fffe, feff, efbbbf), or
# "none".
mark_of() {
  local head
  head=$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')
  case $head in fffe*) echo fffe ;; feff*) echo feff ;; efbbbf) echo efbbbf ;; *) echo none ;; esac
}

# The file's lines as UTF-8, one per line, whatever its encoding.
lines_of() {
  local head
  head=$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')
  case $head in
    fffe*) tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8 ;;
    feff*) tail -c +3 "$1" | iconv -f UTF-16BE -t UTF-8 ;;
    efbbbf) tail -c +4 "$1" ;;
    *) if iconv -f UTF-8 -t UTF-8 <"$1" >/dev/null 2>&1; then cat "$1"; else iconv -f CP1252 -t UTF-8 <"$1"; fi ;;
  esac | lines_ending_in_lf
}
# The bytes of an 8-bit file after its mark, if any.
bytes_of() { if [ "$(mark_of "$1")" = efbbbf ]; then tail -c +4 "$1"; else cat "$1"; fi | lines_ending_in_lf; }
lines_ending_in_lf() { LC_ALL=C sed 's/\r$//' | tr '\r' '\n'; }

# tagged: each line of standard input as "SECTION<TAB>LINE", where SECTION
# is "counted" for the first [krelvashimon] section (the one the component
# reads) and the header's text with its occurrence elsewhere.
tagged() {
  LC_ALL=C awk 'BEGIN { section = "(before any section)" }
    { text = $0; sub(/^[ \t]+/, "", text)
      if (substr(text, 1, 1) == "[") {
        name = tolower(text); sub(/[ \t]+$/, "", name); seen[name]++
        section = (name == "[krelvashimon]" && seen[name] == 1) ? "counted" : name "#" seen[name]
      }
      print section "\t" $0 }'
}

# changes_beyond_the_keys BEFORE AFTER KEYS: the lines that differ between
# the two files of lines, but for lines of those keys (a|b|..., lower case)
# in the counted section, and its header where BEFORE had none.
changes_beyond_the_keys() {
  local had=0
  tagged <"$1" >"$work/tagged.before"; tagged <"$2" >"$work/tagged.after"
  grep -q $'^counted\t' "$work/tagged.before" && had=1
  diff "$work/tagged.before" "$work/tagged.after" | grep -a '^[<>] ' |
    LC_ALL=C awk -F'\t' -v keys="$3" -v had=$had '{
      line = tolower($2); header = line; sub(/^[ \t]+/, "", header); sub(/[ \t]+$/, "", header)
      if ($1 ~ /^[<>] counted$/ && (line ~ ("^[ \t]*(" keys ")[ \t]*(=|$)") || (!had && header == "[krelvashimon]"))) next
      print }'
}

# written NAME MARK CONTENT_COMMAND KEY=VALUE...: the file made by
# CONTENT_COMMAND (a shell command writing to standard output; "none": no
# file), then set with those pairs. Exit 0; the file starts with MARK
# (fffe, efbbbf, or none for an 8-bit file); each value reads back; in the
# counted section only the lines of those keys changed, and nothing else
# anywhere; where the encoding stays 8-bit, byte for byte.
written() {
  local name=$1 want_mark=$2 make=$3; shift 3
  chosen || return 0
  rm -f "$file"
  [ "$make" = none ] || eval "$make" >"$file"
  cp "$file" "$work/before" 2>/dev/null || : >"$work/before"
  run_set "$@" >"$work/stdout" 2>"$work/stderr"; local status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
  local mark
  mark=$(mark_of "$file")
  [ "$mark" = "$want_mark" ] || fail "the file starts with mark $mark, want $want_mark"
  local dumped pair key value got
  dumped=$(dump)
  for pair in "$@"; do
    key=${pair%%=*} value=${pair#*=}
    # The dump writes each byte beyond ASCII, and "\", as \xNN.
    got=$(printf '%b' "$(grep -m1 -F "[krelvashimon] $key text size 1024: " <<<"$dumped" | sed 's/^[^:]*: [0-9]* //')")
    [ "$got" = "$value" ] || fail "$key reads back through the wide reader as [${got:0:80}], want [${value:0:80}]"
    if printf '%s' "$value" | iconv -f UTF-8 -t CP1252 >/dev/null 2>&1; then
      got=$(printf '%b' "$(grep -m1 -F "[krelvashimon] $key value size 1024: " <<<"$dumped" | sed 's/^[^:]*: //')" |
            iconv -f CP1252 -t UTF-8)
      [ "$got" = "$value" ] || fail "$key reads back through the ANSI reader as [${got:0:80}], want [${value:0:80}]"
    fi
  done
  local keys changed
  keys=$(for pair in "$@"; do printf '%s\n' "${pair%%=*}"; done | tr 'A-Z' 'a-z' | paste -sd'|')
  changed=$(changes_beyond_the_keys <(lines_of "$work/before") <(lines_of "$file") "$keys")
  [ -z "$changed" ] || fail "lines beyond the keys set changed: $changed"
  if [ -s "$work/before" ] && [ "$(mark_of "$work/before")" = "$want_mark" ] && [ "$want_mark" != fffe ]; then
    changed=$(changes_beyond_the_keys <(bytes_of "$work/before") <(bytes_of "$file") "$keys")
    [ -z "$changed" ] || fail "bytes beyond the keys set changed: $changed"
  fi
  ls "$work/player" | grep -v '^krelvashimon.ini$' | grep -q . && fail "left behind: $(ls "$work/player")"
  [ -z "${say:-}" ] || grep -qF -- "$say" "$work/stdout" || fail "standard output does not say [$say]"
  report "$name"
}

# exactly NAME CONTENT_COMMAND EXPECTED_COMMAND SAYS KEY=VALUE...: the file
# made by CONTENT_COMMAND, set with those pairs, is then byte for byte what
# EXPECTED_COMMAND writes, and standard output says SAYS.
exactly() {
  local name=$1 make=$2 expect=$3 says=$4; shift 4
  chosen || return 0
  eval "$make" >"$file"
  run_set "$@" >"$work/stdout" 2>"$work/stderr"; local status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
  eval "$expect" >"$work/expected"
  cmp -s "$work/expected" "$file" || fail "the file holds [$(lines_of "$file" | head -c 300 | tr '\n' '|')]"
  grep -qF -- "$says" "$work/stdout" || fail "standard output does not say [$says]"
  report "$name"
}

# unchanged NAME WANT_STATUS ERROR_TEXT KEY=VALUE...: the file as it stands
# is left byte-identical, with that exit status and that text on standard
# error, and nothing beside it.
unchanged() {
  local name=$1 want=$2 text=$3; shift 3
  chosen || return 0
  local before=""
  [ -e "$file" ] && [ -f "$file" ] && before=$(md5sum <"$file")
  run_set "$@" >"$work/stdout" 2>"$work/stderr"; local status=$?
  [ "$status" = "$want" ] || fail "exit status $status, want $want"
  grep -qF -- "$text" "$work/stderr" || fail "no [$text] on standard error"
  if [ -n "$before" ] && [ "$(md5sum <"$file")" != "$before" ]; then fail "the file changed"; fi
  ls -A "$work/player" | grep -v -e '^krelvashimon.ini$' -e '^held$' | grep -q . && fail "left behind: $(ls -A "$work/player")"
  report "$name"
}

section=$'[krelvashimon]\r\nmenu=Old\r\nshow=normal\r\n'
cyrillic='D:\Музыка'
emoji='C:\Музыка 音楽 🎵'
label_254=$(printf 'L%.0s' $(seq 254))
label_255=$(printf 'L%.0s' $(seq 255))
path_1023='D:\'$(printf 'Ж%.0s' $(seq 1020))
path_1024='D:\'$(printf 'Ж%.0s' $(seq 1021))

written "ANSI, a plain label" none "printf '; mine\r\n%s[other]\r\nmenu=keep\r\n' \"\$section\"" menu=Music
on_32bit=1 written "ANSI, a letter of the code page stays ANSI" none "cp1252 '; café\r\n[krelvashimon]\r\nmenu=Old\r\n'" "menu=Café €"
on_32bit=1 written "ANSI, Cyrillic: the file becomes UTF-16" fffe "cp1252 '; café\r\n[krelvashimon]\r\nmenu=Old\r\n'" "path=$cyrillic"
written "ANSI, a look-alike letter: UTF-16" fffe "printf '[krelvashimon]\r\nmenu=Old\r\n'" "menu=Ābc"
written "UTF-8 with its mark, read as ANSI by Windows: UTF-16" fffe "utf8_marked '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "path=$cyrillic"
written "UTF-16 BE, read by no Windows: LE" fffe "utf16be '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "menu=New"
written "UTF-8 without a mark, ASCII" none "printf '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "menu=New"
say="  ; Муз   (Windows read: ; ÐœÑƒÐ·)" \
written "UTF-8 without a mark, Cyrillic: UTF-16, the lines read as UTF-8 said" fffe "printf '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "path=$cyrillic"
on_32bit=1 written "UTF-16 LE, an emoji" fffe "utf16le '[krelvashimon]\r\n; Муз\r\npath=C:\\\\\r\n'" "path=$emoji"
written "a repeated key: the line that counts" none "printf '[krelvashimon]\r\nshow=minimize\r\nSHOW=normal\r\n'" show=maximize
written "a missing key" none "printf '[krelvashimon]\r\nmenu=A\r\n\r\n[other]\r\nx=1\r\n'" location=playback root=0
written "a missing section" none "printf '[other]\r\nmenu=keep'" menu=Mine folder=0
on_32bit=1 written "no file: a new one" fffe none menu=Music "path=$cyrillic"
written "CR line ends" none "printf '[krelvashimon]\rmenu=Old\r[x]\rmenu=keep\r'" menu=New show=minimize
written "LF line ends" none "printf '[krelvashimon]\nmenu=Old\n[x]\nmenu=keep\n'" menu=New show=minimize
written "other sections keep their keys" none "printf '[a]\r\nmenu=1\r\n%s[b]\r\nmenu=2\r\n' \"\$section\"" menu=Three
on_32bit=1 written "a label of 254 characters" none "printf '%s' \"\$section\"" "menu=$label_254"
on_32bit=1 written "a path of 1023 Cyrillic characters" fffe "printf '%s' \"\$section\"" "path=$path_1023"
written "blanks and quotes kept by quotes" none "printf '%s' \"\$section\"" 'menu= "Mine" '

exactly "a header without ]: the section Windows reads, written plainly" \
  "printf '[krelvashimon\r\nmenu=Old\r\n[krelvashimon]\r\nmenu=Wine\r\n'" \
  "printf '[krelvashimon]\r\nmenu=New\r\n[krelvashimon]\r\nmenu=Wine\r\n'" \
  "the section's header is saved as [krelvashimon]: Windows and Wine read the one in the file differently" menu=New
exactly "a header whose name Windows ends at the first ]" \
  "printf '[krelvashimon]x]\r\nmenu=Old\r\n'" "printf '[krelvashimon]\r\nmenu=Old\r\nroot=0\r\n'" \
  "the section's header is saved as [krelvashimon]" root=0
exactly "a UTF-8 mark: said why the file is saved as UTF-16" \
  "utf8_marked '[krelvashimon]\r\nmenu=Old\r\n'" "utf16le '[krelvashimon]\r\nmenu=New\r\n'" \
  "the file is saved as Unicode (UTF-16 LE): Windows reads a file with a UTF-8 byte-order mark as ANSI text" menu=New

printf '%s' "$section" >"$file"
unchanged "refused: a line break" 1 "a value cannot hold a line break" $'menu=a\nb'
on_32bit=1 unchanged "refused: an unknown key" 1 "colour: the component reads no such key" colour=blue
unchanged "refused: a misspelt key" 1 "did you mean location?" locaton=view
unchanged "refused: an unknown value" 1 "show=big: not normal, maximize or minimize" show=big
unchanged "refused: a group in capitals" 1 "(in lower case)" location=View
on_32bit=1 unchanged "refused: a label of 255 characters" 1 "at most 254 bytes in the system's ANSI code page; this one has 255" "menu=$label_255"
unchanged "refused: a path of 1024 characters" 1 "up to 1023 characters; this one has 1024" "path=$path_1024"
unchanged "refused: one bad pair refuses all" 1 "root=2: not 1 or 0" menu=Fine root=2
unchanged "refused: a double quote in a path" 1 "a path cannot hold a double quote" 'path=D:\"Music"'
unchanged "usage: a setting without =" 2 "each setting is KEY=VALUE" menu
unchanged "usage: no setting" 2 "no setting given"
unchanged "usage: --file twice" 2 "--file takes one settings file" --file krelvashimon.ini menu=New
utf16le '[krelvashimon]\r\nmenu=Old\r\n' >"$file"; printf 'x' >>"$file"
on_32bit=1 unchanged "refused: UTF-16 with a stray last byte" 1 "is UTF-16 text with a stray last byte" menu=New
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' ';' >"$file"
unchanged "refused: a file over 1 MiB" 1 "is larger than 1 MiB, which no settings file is" menu=New
printf '%s' "$section" >"$file"
chmod a-w "$file"
on_32bit=1 unchanged "failed: a read-only file" 2 "is read-only" menu=New
chmod u+w "$file"
rm -f "$file"; mkdir "$file"
on_32bit=1 unchanged "failed: a folder where the file should be" 2 "is not a regular file" menu=New
rmdir "$file"
printf '%s' "$section" >"$file"

if [ $platform = windows ]; then
  # Another process holds the file open without sharing it.
  if on_32bit=1 chosen; then
    (cd "$work/player" && exec "$wine" ../hold_file.exe krelvashimon.ini) >"$work/held" 2>/dev/null &
    holder=$!
    # A loaded machine may need many seconds to start it.
    for _ in $(seq 300); do grep -q held "$work/held" 2>/dev/null && break; sleep 0.2; done
    if grep -q held "$work/held" 2>/dev/null; then
      on_32bit=1 unchanged "failed: a file another program holds open" 2 "another program holds it open" menu=New
    else
      fail "hold_file never held the file"
      report "failed: a file another program holds open"
    fi
    kill $holder 2>/dev/null; wait $holder 2>/dev/null; holder=""
    rm -f "$work/held"
  fi

  # A file whose path is a few characters short of MAX_PATH: the new file
  # beside it, whose name is longer, is made in the long form ("\\?\Z:\...").
  # Wine takes the plain form past MAX_PATH too, where Windows does not, so
  # this row shows that the long form works, not that it is needed.
  if on_32bit=1 chosen; then
    work_windows=$("$wine" winepath -w "$work" 2>/dev/null | tr -d '\r')
    deep_name=$(printf 'd%.0s' $(seq $((250 - ${#work_windows} - 1 - 17))))
    mkdir -p "$work/$deep_name"; printf '%s' "$section" >"$work/$deep_name/krelvashimon.ini"
    deep_file="$work_windows\\$deep_name\\krelvashimon.ini"
    (cd "$work" && "$wine" ./krelvashimon-host.exe set --file "$deep_file" menu=Deep) >"$work/stdout" 2>"$work/stderr" ||
      fail "set exited $?"
    grep -q 'menu=Deep' "$work/$deep_name/krelvashimon.ini" || fail "menu=Deep was not saved in a file of ${#deep_file} characters"
    ls -A "$work/$deep_name" | grep -v '^krelvashimon.ini$' | grep -q . && fail "left behind: $(ls -A "$work/$deep_name")"
    rm -rf "${work:?}/$deep_name"
    report "a file whose path is 250 characters long"
  fi

  # A new file left beside the old one by a save that crashed is removed by
  # the next save; one just made (another save's, perhaps) is not.
  if chosen; then
    printf '%s' "$section" >"$file"
    printf 'half' >"$file.new-1234-5678"; touch -d '-2 minutes' "$file.new-1234-5678"
    printf 'fresh' >"$file.new-8765-4321"
    run_set menu=New >"$work/stdout" 2>"$work/stderr" || fail "set exited $?"
    [ -e "$file.new-1234-5678" ] && fail "the crashed save's file is still there"
    [ -e "$file.new-8765-4321" ] || fail "a fresh new file was removed"
    rm -f "$file".new-*
    report "a new file left by a crash is removed, a fresh one kept"
  fi

  # ReplaceFileW keeps the old file's attributes: a hidden file stays hidden.
  # Wine keeps the attribute in an extended attribute of the Unix file,
  # which not every file system holds (tmpfs before Linux 6.6), so the file
  # lies on drive C:, in the Wine prefix.
  if chosen; then
    hidden_windows='C:\krelvashimon writer test\krelvashimon.ini'
    hidden=$("$wine" winepath -u "$hidden_windows" 2>/dev/null | tr -d '\r')
    attributes_of() { "$wine" cmd /c attrib "$hidden_windows" 2>/dev/null | tr -d '\r'; }
    mkdir -p "$(dirname "$hidden")" && printf '%s' "$section" >"$hidden"
    "$wine" cmd /c attrib +h "$hidden_windows" >/dev/null 2>&1
    if [[ $(attributes_of) == *H*krelvashimon.ini* ]]; then
      (cd "$work" && "$wine" ./krelvashimon-host.exe set --file "$hidden_windows" menu=New) >"$work/stdout" 2>"$work/stderr" ||
        fail "set exited $?"
      [[ $(attributes_of) == *H*krelvashimon.ini* ]] || fail "the file is no longer hidden: [$(attributes_of)]"
      grep -q 'menu=New' "$hidden" || fail "menu=New was not saved"
      report "a hidden file stays hidden"
    else
      skipped+=("a hidden file stays hidden: Wine cannot hide a file on this file system ($(df -T "$hidden" | awk 'NR == 2 {print $2}'))")
    fi
    rm -rf "$(dirname "$hidden")"
  fi

  # Rights, as an ordinary user meets them; for root, without the right to
  # pass over file permissions, for the Wine server too, which opens the
  # files. A file of mode 0464 is not Wine's read-only (a group may write
  # it), yet its owner may not write it.
  if chosen 2; then
    server=${WINESERVER:-$(command -v wineserver)}
    as_user=""
    if [ "$(id -u)" != 0 ]; then
      as_user=yes
      limited() { "$@"; }
    elif command -v setpriv >/dev/null && [ -n "$server" ]; then
      as_user=yes
      "$server" -k 2>/dev/null; "$server" -w 2>/dev/null
      limited() { setpriv --bounding-set=-dac_override,-dac_read_search "$@"; }
    fi
    if [ -n "$as_user" ]; then
      chmod 555 "$work/player"
      printf '%s' "$section" >"$file"; chmod 644 "$file"
      (cd "$work/player" && limited "$wine" ../krelvashimon-host.exe set --file krelvashimon.ini menu=New) \
        >"$work/stdout" 2>"$work/stderr" || fail "set exited $?"
      grep -q "^saved in place " "$work/stdout" || fail "set does not say that it saved in place"
      grep -q 'menu=New' "$file" || fail "menu=New was not saved"
      report "a folder that takes no new file, a file that may be written: saved in place"
      printf '%s' "$section" >"$file"; chmod 0464 "$file"
      run_set() { (cd "$work/player" && limited "$wine" ../krelvashimon-host.exe set --file krelvashimon.ini "$@"); }
      on_32bit=1 unchanged "failed: neither the folder nor the file may be written" 2 "access is denied, and administrator rights may help. The system said: " menu=New
      run_set() { (cd "$work/player" && "$wine" ../krelvashimon-host.exe set --file krelvashimon.ini "$@"); }
      [ "$(id -u)" = 0 ] && { "$server" -k 2>/dev/null; "$server" -w 2>/dev/null; }
      chmod 644 "$file"; chmod 755 "$work/player"
    else
      skipped+=("rights: running as root without setpriv or wineserver to drop the right to pass over permissions")
    fi
  fi

  # A copy in VirtualStore, as Windows makes for a player without a
  # manifest: only of a file under the system drive's Program Files (and
  # Windows and ProgramData), never of the same path on another drive.
  if chosen 2; then
    local_app=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
    program_files=$("$wine" cmd /c echo %ProgramFiles% 2>/dev/null | tr -d '\r')
    installed_windows="$program_files\krelvashimon writer test"
    installed=$("$wine" winepath -u "$installed_windows" 2>/dev/null | tr -d '\r')
    player_windows=$("$wine" winepath -w "$work/player" 2>/dev/null | tr -d '\r')
    store_of() { "$wine" winepath -u "$local_app\\VirtualStore${1:2}" 2>/dev/null | tr -d '\r'; }
    for where in installed elsewhere; do
      if [ $where = installed ]; then folder_windows=$installed_windows; mkdir -p "$installed"; folder=$installed
      else folder_windows=$player_windows; folder=$work/player; fi
      store=$(store_of "$folder_windows")
      if [ -z "$store" ] || [ -z "$local_app" ] || [ -z "$program_files" ]; then
        fail "no VirtualStore folder for $folder_windows"
      else
        printf '%s' "$section" >"$folder/krelvashimon.ini"
        mkdir -p "$store" && printf '[krelvashimon]\r\nmenu=Shadow\r\n' >"$store/krelvashimon.ini"
        (cd "$work" && "$wine" ./krelvashimon-host.exe set --file "$folder_windows\krelvashimon.ini" menu=Real) \
          >"$work/stdout" 2>"$work/stderr" || fail "set exited $?"
        named=no; grep -q "^note: Windows keeps another copy of this file at .*VirtualStore" "$work/stdout" && named=yes
        (cd "$work" && "$wine" ./krelvashimon-host.exe check "$folder_windows\krelvashimon.ini") >"$work/stdout" 2>"$work/stderr"
        checked=no; grep -q "^warning: Windows keeps another copy of this file at .*VirtualStore" "$work/stdout" && checked=yes
        want=no; [ $where = installed ] && want=yes
        [ $named = $want ] || fail "set names the copy: $named, want $want"
        [ $checked = $want ] || fail "check names the copy: $checked, want $want"
        rm -rf "$store"
      fi
      if [ $where = installed ]; then report "a VirtualStore copy of a file under Program Files is named by set and check"
      else report "a VirtualStore path of a file on another drive ($folder_windows) is no copy of it"; fi
    done
    rm -rf "$installed"
    printf '%s' "$section" >"$file"
  fi
else
  # A folder that cannot be written, as an ordinary user: this one, or
  # nobody where the test runs as root (who may write anywhere).
  as_user=""
  if [ "$(id -u)" != 0 ]; then
    as_user=yes
  elif command -v setpriv >/dev/null; then
    as_user=yes
    run_set() { (cd "$work/player" && setpriv --reuid=65534 --regid=65534 --clear-groups ../krelvashimon-host set --file krelvashimon.ini "$@"); }
  fi
  if [ -n "$as_user" ]; then
    chmod 755 "$work" && chmod 555 "$work/player"
    if [ "$(id -u)" = 0 ]; then
      printf '%s' "$section" >"$file"; chmod 644 "$file"
      unchanged "failed: a folder that cannot be written, nor the file" 2 "cannot write in the folder" menu=New
    fi
    # The file alone may be written (as with Modify on the file alone).
    printf '%s' "$section" >"$file"; chmod 666 "$file"
    run_set menu=New >"$work/stdout" 2>"$work/stderr" || fail "set exited $?"
    grep -q "^saved in place " "$work/stdout" || fail "set does not say that it saved in place"
    [ "$(cat "$file")" = $'[krelvashimon]\r\nmenu=New\r\nshow=normal\r' ] || fail "the file holds $(od -c "$file" | head -3)"
    ls -A "$work/player" | grep -v '^krelvashimon.ini$' | grep -q . && fail "left behind: $(ls -A "$work/player")"
    report "a folder that takes no new file, a file that may be written: saved in place"
    chmod 755 "$work/player"
  else
    skipped+=("a folder that cannot be written: running as root, and no setpriv to become an ordinary user")
  fi
  # Devices and pipes are refused for what they are, never read: a pipe
  # without a writer would block for ever, and /dev/zero would be read up
  # to the size limit. The timeout only guards against such a hang.
  mkfifo "$work/pipe"
  for target in /dev/zero "$work/pipe"; do
    for command in check set; do
      if [ $command = check ]; then
        timeout 60 "$work/krelvashimon-host" check "$target" >"$work/stdout" 2>"$work/stderr"; status=$?
      else
        timeout 60 "$work/krelvashimon-host" set menu=x --file "$target" >"$work/stdout" 2>"$work/stderr"; status=$?
      fi
      [ $status = 2 ] || fail "exit status $status, want 2"
      grep -qF "not a regular file" "$work/stderr" || fail "standard error does not say it is not a regular file"
      report "$command on $target: refused as not a regular file"
    done
  done
fi

for why in "${skipped[@]}"; do echo "skipped: $why"; done
others=""
[ $left -eq 0 ] || others="; the other $left rows run on the 64-bit twin under wine64"
echo "summary: settings writer ($label): $passed of $rows rows as expected${skipped:+, ${#skipped[@]} skipped}$others"
[ "$passed" -eq "$rows" ]
