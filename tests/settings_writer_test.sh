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
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
holder=""
cleanup() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; [ "$platform" = windows ] && [ -n "${WINE64:-}" ] && wine_stop; rm -rf "$work"; }
trap cleanup EXIT
if [ "$1" = --wine64 ] || [ "$1" = --wine ]; then
  platform=windows
  if [ "$1" = --wine64 ]; then
    label="Windows build under wine64"
    source "$here/scripts/wine.sh"
    wine_prefix "$work/prefix"
    wine=$WINE64
  else
    label=${5:-"Windows build under $(wine --version 2>/dev/null)"}
    wine=wine
  fi
  cp "$2" "$work/krelvashimon-host.exe"; cp "$3" "$work/profile_dump.exe"; cp "$4" "$work/hold_file.exe"
  run_set() { (cd "$work/player" && "$wine" ../krelvashimon-host.exe set --file krelvashimon.ini "$@"); }
  run_check() { (cd "$work/player" && "$wine" ../krelvashimon-host.exe check krelvashimon.ini "$@"); }
  dump() { (cd "$work/player" && "$wine" ../profile_dump.exe krelvashimon.ini 2>/dev/null | tr -d '\r'); }
else
  platform=native label="native build"
  cp "$1" "$work/krelvashimon-host"; cp "$2" "$work/profile_dump"
  run_set() { (cd "$work/player" && ../krelvashimon-host set --file krelvashimon.ini "$@"); }
  run_check() { (cd "$work/player" && ../krelvashimon-host check krelvashimon.ini "$@"); }
  dump() { (cd "$work/player" && ../profile_dump krelvashimon.ini); }
fi
export LC_ALL=C.UTF-8
mkdir -p "$work/player"
file=$work/player/krelvashimon.ini
failures=0 rows=0 passed=0

utf16le() { printf '\xff\xfe'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
utf8_marked() { printf '\xef\xbb\xbf'; printf "$1"; }
cp1252() { printf "$1" | iconv -f UTF-8 -t CP1252; }

# The file's lines as UTF-8, one per line, whatever its encoding.
lines_of() {
  local head
  head=$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')
  case $head in
    fffe*) tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8 ;;
    feff*) tail -c +3 "$1" | iconv -f UTF-16BE -t UTF-8 ;;
    efbbbf) tail -c +4 "$1" ;;
    *) if iconv -f UTF-8 -t UTF-8 <"$1" >/dev/null 2>&1; then cat "$1"; else iconv -f CP1252 -t UTF-8 <"$1"; fi ;;
  esac | tr '\r' '\n'
}

fail() { problems+=("$*"); }
report() {
  rows=$((rows + 1))
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1)); echo "ok   $1"
  else
    failures=$((failures + 1)); echo "FAIL $1"; printf '     %s\n' "${problems[@]}"
    echo "     output:"; cut -c1-200 "$work/stdout" "$work/stderr" | sed 's/^/       /'
  fi
}

# written NAME CONTENT_COMMAND KEY=VALUE...: the file made by CONTENT_COMMAND
# (a shell command writing to standard output; "none": no file), then set
# with those pairs. Exit 0; each value reads back; other lines unchanged.
written() {
  local name=$1 make=$2; shift 2
  problems=()
  rm -f "$file"
  [ "$make" = none ] || eval "$make" >"$file"
  cp "$file" "$work/before" 2>/dev/null || : >"$work/before"
  run_set "$@" >"$work/stdout" 2>"$work/stderr"; local status=$?
  [ $status -eq 0 ] || fail "exit status $status, want 0"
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
  # Lines gone from the file must be lines of the keys set.
  local pattern
  pattern=$(for pair in "$@"; do printf '%s\n' "${pair%%=*}"; done | paste -sd'|')
  local gone
  gone=$(diff <(lines_of "$work/before") <(lines_of "$file") | sed -n 's/^< //p' | grep -viE "^[[:space:]]*($pattern)[[:space:]]*(=|$)")
  [ -z "$gone" ] || fail "lines the row did not touch changed: $gone"
  local mark
  mark=$(head -c 2 "$work/before" | od -An -tx1 | tr -d ' \n')
  if [ -s "$work/before" ] && [ "$mark" != fffe ] && [ "$mark" != feff ] && ! grep -q "the file is now" "$work/stdout"; then
    # Same 8-bit encoding: every untouched line byte for byte.
    local kept
    kept=$(diff <(tr '\r' '\n' <"$work/before") <(tr '\r' '\n' <"$file") | sed -n 's/^< //p' | LC_ALL=C grep -aviE "^[[:space:]]*($pattern)[[:space:]]*(=|$)")
    [ -z "$kept" ] || fail "bytes of untouched lines changed: $kept"
  fi
  ls "$work/player" | grep -v '^krelvashimon.ini$' | grep -q . && fail "left behind: $(ls "$work/player")"
  report "$name"
}

# unchanged NAME WANT_STATUS ERROR_TEXT KEY=VALUE...: the file as it stands
# is left byte-identical, with that exit status and that text on standard
# error, and nothing beside it.
unchanged() {
  local name=$1 want=$2 text=$3; shift 3
  problems=()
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

written "ANSI, a plain label" "printf '; mine\r\n%s[other]\r\nmenu=keep\r\n' \"\$section\"" menu=Music
written "ANSI, a letter of the code page stays ANSI" "cp1252 '; café\r\n[krelvashimon]\r\nmenu=Old\r\n'" "menu=Café €"
written "ANSI, Cyrillic: the file becomes UTF-16" "cp1252 '; café\r\n[krelvashimon]\r\nmenu=Old\r\n'" "path=$cyrillic"
written "ANSI, a look-alike letter: UTF-16" "printf '[krelvashimon]\r\nmenu=Old\r\n'" "menu=Ābc"
written "UTF-8 with its mark stays" "utf8_marked '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "path=$cyrillic"
written "UTF-8 without a mark, ASCII" "printf '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "menu=New"
written "UTF-8 without a mark, Cyrillic: UTF-16" "printf '[krelvashimon]\r\n; Муз\r\nmenu=Old\r\n'" "path=$cyrillic"
written "UTF-16 LE, an emoji" "utf16le '[krelvashimon]\r\n; Муз\r\npath=C:\\\\\r\n'" "path=$emoji"
written "a repeated key: the line that counts" "printf '[krelvashimon]\r\nshow=minimize\r\nSHOW=normal\r\n'" show=maximize
written "a missing key" "printf '[krelvashimon]\r\nmenu=A\r\n\r\n[other]\r\nx=1\r\n'" location=playback root=0
written "a missing section" "printf '[other]\r\nmenu=keep'" menu=Mine folder=0
written "no file: a new one" none menu=Music "path=$cyrillic"
written "CR line ends" "printf '[krelvashimon]\rmenu=Old\r[x]\rmenu=keep\r'" menu=New show=minimize
written "LF line ends" "printf '[krelvashimon]\nmenu=Old\n[x]\nmenu=keep\n'" menu=New show=minimize
written "other sections keep their keys" "printf '[a]\r\nmenu=1\r\n%s[b]\r\nmenu=2\r\n' \"\$section\"" menu=Three
written "a label of 254 characters" "printf '%s' \"\$section\"" "menu=$label_254"
written "a path of 1023 Cyrillic characters" "printf '%s' \"\$section\"" "path=$path_1023"
written "blanks and quotes kept by quotes" "printf '%s' \"\$section\"" 'menu= "Mine" '

printf '%s' "$section" >"$file"
unchanged "refused: a line break" 1 "a value cannot hold a line break" $'menu=a\nb'
unchanged "refused: an unknown key" 1 "colour: the component reads no such key" colour=blue
unchanged "refused: a misspelt key" 1 "did you mean location?" locaton=view
unchanged "refused: an unknown value" 1 "show=big: not normal, maximize or minimize" show=big
unchanged "refused: a group in capitals" 1 "(in lower case)" location=View
unchanged "refused: a label of 255 characters" 1 "at most 254 characters; this one has 255" "menu=$label_255"
unchanged "refused: a path of 1024 characters" 1 "up to 1023 characters; this one has 1024" "path=$path_1024"
unchanged "refused: one bad pair refuses all" 1 "root=2: not 1 or 0" menu=Fine root=2
chmod a-w "$file"
unchanged "failed: a read-only file" 2 "is read-only" menu=New
chmod u+w "$file"
rm -f "$file"; mkdir "$file"
unchanged "failed: a folder where the file should be" 2 "is not a regular file" menu=New
rmdir "$file"
printf '%s' "$section" >"$file"

if [ $platform = windows ]; then
  # Another process holds the file open without sharing it.
  (cd "$work/player" && exec "$wine" ../hold_file.exe krelvashimon.ini) >"$work/held" 2>/dev/null &
  holder=$!
  for _ in $(seq 100); do grep -q held "$work/held" 2>/dev/null && break; sleep 0.2; done
  unchanged "failed: a file another program holds open" 2 "another program holds it open" menu=New
  kill $holder 2>/dev/null; wait $holder 2>/dev/null; holder=""
  rm -f "$work/held"

  # A copy in VirtualStore, as Windows makes for a player without a manifest.
  local_app=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
  player_windows=$("$wine" winepath -w "$work/player" 2>/dev/null | tr -d '\r')
  store=$("$wine" winepath -u "$local_app\\VirtualStore${player_windows:2}" 2>/dev/null | tr -d '\r')
  problems=()
  if [ -z "$store" ]; then
    fail "no VirtualStore folder for $player_windows"
  else
    mkdir -p "$store" && printf '[krelvashimon]\r\nmenu=Shadow\r\n' >"$store/krelvashimon.ini"
    run_set menu=Real >"$work/stdout" 2>"$work/stderr" || fail "set exited $?"
    grep -q "^note: Windows keeps another copy of this file at .*VirtualStore" "$work/stdout" || fail "set does not name the copy"
    run_check >"$work/stdout" 2>"$work/stderr"
    grep -q "^warning: Windows keeps another copy of this file at .*VirtualStore" "$work/stdout" || fail "check does not name the copy"
    rm -rf "$store"
  fi
  report "a VirtualStore copy is named by set and check"
else
  # A folder that cannot be written: as a user who may not write there.
  if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
    chmod 755 "$work" && chmod 555 "$work/player" && chmod 666 "$file"
    run_set() { (cd "$work/player" && setpriv --reuid=65534 --regid=65534 --clear-groups ../krelvashimon-host set --file krelvashimon.ini "$@"); }
    unchanged "failed: a folder that cannot be written" 2 "cannot write in the folder" menu=New
    chmod 755 "$work/player"
  fi
  # Devices and pipes are refused at once, never read for ever.
  mkfifo "$work/pipe"
  for target in /dev/zero "$work/pipe"; do
    for command in check set; do
      problems=()
      start=$(date +%s%N)
      if [ $command = check ]; then
        timeout 5 "$work/krelvashimon-host" check "$target" >"$work/stdout" 2>"$work/stderr"; status=$?
      else
        timeout 5 "$work/krelvashimon-host" set menu=x --file "$target" >"$work/stdout" 2>"$work/stderr"; status=$?
      fi
      took=$(( ($(date +%s%N) - start) / 1000000 ))
      [ $status = 2 ] || fail "exit status $status, want 2"
      [ $took -lt 1000 ] || fail "took $took ms"
      report "$command on $target: refused at once"
    done
  done
fi

echo "settings writer ($label): $passed of $rows rows as expected"
[ $failures -eq 0 ]
