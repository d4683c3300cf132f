#!/bin/bash
# What a person sees, taken wherever Wine runs (this machine, or the 32-bit
# VM): in the current folder, which holds abi_host.exe and krelvashimon.dll,
# the platform-ABI host's "run" and "menu" modes drive the real DLL inside a
# Wine virtual desktop on a display of its own, so that windows carry their
# title bars. Nothing is replaced. Four pictures go to OUTBOX as
# LABEL-explorer-default.xwd, LABEL-explorer-folder.xwd,
# LABEL-explorer-unicode-folder.xwd and LABEL-warning-box.xwd: Explorer on
# C:\, on a folder of our own, on a folder named in Cyrillic, Japanese and
# an emoji (from a settings file saved as Unicode), and the warning box.
#
#   take_screens.sh LABEL OUTBOX      (WINE: the Wine command, default wine)
#
# Exits non-zero when the display, a window or the box does not appear, or
# the host does not finish its menu request after the box is answered.
set -uo pipefail
label=$1 outbox=$2
wine=${WINE:-wine}
mkdir -p "$outbox"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  local pid signal
  for signal in TERM KILL; do
    for pid in $(pgrep -f 'wine|\.exe' 2>/dev/null); do
      tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "DISPLAY=$DISPLAY" && kill -$signal "$pid" 2>/dev/null
    done
    [ $signal = TERM ] && sleep 1
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
DISPLAY=none
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Xvfb writes its display number once it takes connections; a loaded
# machine may need many seconds for that.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start within 60 s; its output:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"

# Each case in a desktop of its own; the picture is of that desktop alone.
in_desktop() { local name=$1; shift; "$wine" explorer "/desktop=$name,1024x768" "$@" 2>/dev/null; }
window_id() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (" | head -1 | awk '{print $1}'; }
wait_for_window() {  # NAME: up to 120 s, for emulated machines
  local i
  for i in $(seq 240); do [ -n "$(window_id "$1")" ] && return 0; sleep 0.5; done
  return 1
}
picture() {  # DESKTOP NAME: once the desktop has looked the same for a
  # second (three dumps in a row), so that its windows have finished
  # drawing; up to 60 s
  local file="$outbox/$label-$2.xwd" desktop i same=0
  desktop=$(window_id "$1 - Wine desktop")
  [ -n "$desktop" ] || { fail "no desktop $1"; return; }
  xwd -silent -id "$desktop" -out "$work/earlier.xwd" 2>/dev/null
  for i in $(seq 120); do
    sleep 0.5
    xwd -silent -id "$desktop" -out "$file" 2>/dev/null || break
    if cmp -s "$file" "$work/earlier.xwd"; then same=$((same + 1)); else same=0; fi
    [ $same -eq 2 ] && { echo "picture: $label-$2"; return; }
    cp "$file" "$work/earlier.xwd"
  done
  fail "no settled picture of $1"
}

echo "== $label 1. default settings: Explorer on C:\\"
rm -f krelvashimon.ini
in_desktop krelvashimon-1 ./abi_host.exe run &
if wait_for_window " (C:)"; then picture krelvashimon-1 explorer-default
else fail "no Explorer window on C:\\"; fi

echo "== $label 2. path set to a folder of our own"
folder="$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')krelvashimon screen/Music Folder"
mkdir -p "$folder"
printf '[krelvashimon]\r\npath=C:\\krelvashimon screen\\Music Folder\r\nroot=0\r\n' >krelvashimon.ini
in_desktop krelvashimon-2 ./abi_host.exe run &
if wait_for_window "Music Folder"; then picture krelvashimon-2 explorer-folder
else fail "no Explorer window on the configured folder"; fi

echo "== $label 3. a folder named in three scripts, from a Unicode settings file"
unicode_folder='Музыка 音楽 🎵'
# Wine's own fonts have no Japanese or emoji; its UI font falls back to the
# system's fonts that have them, where installed.
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
  /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
mkdir -p "$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')krelvashimon screen/$unicode_folder"
{ printf '\xff\xfe'; printf '[krelvashimon]\r\npath=C:\\krelvashimon screen\\%s\r\nroot=0\r\n' "$unicode_folder" |
    iconv -f UTF-8 -t UTF-16LE; } >krelvashimon.ini
in_desktop krelvashimon-4 ./abi_host.exe run &
if wait_for_window "$unicode_folder"; then picture krelvashimon-4 explorer-unicode-folder
else fail "no Explorer window on the folder named in three scripts"; fi

echo "== $label 4. a label with \"/\": the warning box"
printf '[krelvashimon]\r\nmenu=Tools/Explorer\r\n' >krelvashimon.ini
in_desktop krelvashimon-3 ./abi_host.exe menu >"$work/menu.out" &
host_pid=$!
if wait_for_window "Configuration Error"; then
  picture krelvashimon-3 warning-box
  xdotool key --window "$(window_id "Configuration Error")" Return
  for _ in $(seq 120); do grep -q "^label: Tools/Explorer" "$work/menu.out" && break; sleep 0.5; done
else
  fail "no warning box"
fi
tr -d '\r' <"$work/menu.out"
grep -q "^label: Tools/Explorer" <(tr -d '\r' <"$work/menu.out") ||
  fail "the host did not finish its menu request after the box"
kill "$host_pid" 2>/dev/null
rm -f krelvashimon.ini

[ $failures -eq 0 ] && echo "== $label: all screen checks passed" || echo "== $label: $failures screen check(s) failed"
exit $failures
