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
# Then the host's window mode, a player's main window whose menus the
# component fills, driven from the keyboard: LABEL-menu-view (the View menu
# open, the command highlighted, its description in the status bar),
# LABEL-menu-explorer (the Explorer window choosing it opened; the
# callback's reference must come back), LABEL-menu-playback-cyrillic (a
# Cyrillic label from a Unicode file in the Playback menu, as the player's
# ANSI menus show it) and LABEL-menu-warning-box (the outdated-label box
# over the player). Where the folder also holds krelvashimon-settings.exe, the settings window
# is driven from the keyboard as a person would: LABEL-settings-warning
# (warnings as the check words them), LABEL-settings-folder-picker,
# LABEL-settings-try-explorer (Explorer opened by Try),
# LABEL-settings-save-as-administrator (a save refused for want of rights,
# then done by the second instance that the button starts; a file another
# program holds is refused without that button)
# and LABEL-settings-save-changes (closing with unsaved changes); what each
# save wrote is checked line by line. Where the folder holds
# krelvashimon-VERSION-installer.exe, it is driven page by page:
# LABEL-installer-welcome, -license, -folder, -folder-refused (a folder
# without a player's .exe), -folder-refused-windows (the Windows folder
# refused, in words over the page), -folder-other-program (the box that
# names another program found and asks before going on; No stays), -summary
# and -finish (without "Open the settings window now", which an installer
# started with administrator rights, as every program under Wine is, does
# not offer; Finish opens no window); each page's words are read back.
# Then the settings window at 150 % and 200 %, in English and in the
# pseudo-language, each measured by window_fit.exe, and the installer's
# folder page at 150 %: LABEL-settings-scale-150-en, -150-qps-ploc,
# -200-en, -200-qps-ploc, LABEL-installer-folder-150; and at 100 % in the
# colours of Windows' High Contrast Black: LABEL-settings-high-contrast-en
# and -qps-ploc.
#
#   take_screens.sh LABEL OUTBOX VERSION      (WINE: the Wine command, default wine)
#   (VERSION: the release's, which names the installer and its windows)
#
# SCREEN_PARTS names the parts to take, default all: explorer (steps 1 to
# 4), menu (step 5, the View menu's picture), menu-steps (6 to 8, with
# menu), settings (step 9, the window's first picture), settings-steps (10
# to 14b, with settings), installer (15), languages (16, where the folder
# holds window_fit.exe and languages/ with each language's DLL and text)
# and scales (17, where it holds window_fit.exe and languages/qps-ploc.dll).
#
# Exits non-zero when the display, a window or the box does not appear, or
# the host does not finish its menu request after the box is answered.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
label=$1 outbox=$2 version=$3
wine=${WINE:-wine}
mkdir -p "$outbox" && outbox=$(cd "$outbox" && pwd)  # steps 9 to 14 run in another folder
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
wanted() { [ -z "${SCREEN_PARTS:-}" ] || [[ " $SCREEN_PARTS " == *" $1 "* ]]; }

# Xvfb writes its display number once it takes connections; a loaded
# machine may need many seconds for that. Its screen holds the largest
# desktop taken: step 17's where it runs, else the others' 1024x768. Each
# picture grabs the whole screen, which costs about twice as much at
# 2560x1440, and under emulation more.
screen_size=1024x768
wanted scales && screen_size=2560x1440
Xvfb -displayfd 3 -screen 0 ${screen_size}x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 3000); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start within 300 s; its output:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"

# Rights as an ordinary user meets them (step 13): root without the right
# to pass over file permissions, for the Wine server too, which opens the
# files. The server is started afresh under the same limit, which costs
# seconds under emulation, so only for the steps that need it.
server=${WINESERVER:-$(command -v wineserver)}
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && [ -n "$server" ] && wanted settings-steps; then
  WINEPREFIX=${WINEPREFIX:-$HOME/.wine} "$server" -k 2>/dev/null
  WINEPREFIX=${WINEPREFIX:-$HOME/.wine} "$server" -w 2>/dev/null
  printf '#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search %s "$@"\n' "$wine" >"$work/wine"
  chmod +x "$work/wine"
  wine=$work/wine
fi

# Wine's own Marlett (the title bars' buttons) and Symbola (emoji), from the
# system's packages into the prefix's fonts folder, where Wine looks first.
fonts=$("$wine" winepath -u 'C:\windows\Fonts' 2>/dev/null | tr -d '\r')
mkdir -p "$fonts"
cp /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf "$fonts/" 2>/dev/null ||
  fail "Wine's Marlett or Symbola is missing (packages fonts-wine, fonts-symbola)"

# Wine's own fonts have no Japanese or emoji; its UI font falls back to the
# system's fonts that have them, where installed.
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
  /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0Symbola_hint.ttf,Symbola' /f >/dev/null 2>&1

# Each case in a desktop of its own, of desktop_size; the picture is of that
# desktop alone.
desktop_size=1024x768
in_desktop() { local name=$1; shift; "$wine" explorer "/desktop=$name,$desktop_size" "$@" 2>/dev/null; }
window_id() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (" | head -1 | awk '{print $1}'; }
# geometry TITLE: WIDTHxHEIGHT+X+Y of the first window of that title, or
# whose title begins so, on the screen.
geometry() {
  xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | head -1 | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1
}
wait_for_window() {  # NAME: up to 300 s: a hang guard, for emulated and busy machines
  local i
  for i in $(seq 600); do [ -n "$(window_id "$1")" ] && return 0; sleep 0.5; done
  return 1
}
picture() {  # DESKTOP NAME: once the desktop has looked the same for a
  # second (three dumps in a row), so that its windows have finished
  # drawing; up to 300 s. The desktop fills the screen, which is taken whole
  # by ImageMagick: xwd leaves windows drawn with another visual (the
  # settings window's message boxes) black, and cut to the desktop.
  local file="$outbox/$label-$2.xwd" desktop i same=0
  desktop=$(geometry "$1 - Wine desktop")
  [ -n "$desktop" ] || { fail "no desktop $1"; return; }
  import -silent -window root -crop "$desktop" +repage "xwd:$work/earlier.xwd" 2>/dev/null
  for i in $(seq 600); do
    sleep 0.5
    import -silent -window root -crop "$desktop" +repage "xwd:$file" 2>/dev/null || break
    if cmp -s "$file" "$work/earlier.xwd"; then same=$((same + 1)); else same=0; fi
    [ $same -eq 2 ] && { echo "picture: $label-$2"; return; }
    cp "$file" "$work/earlier.xwd"
  done
  fail "no settled picture of $1"
}

if wanted explorer; then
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
    for _ in $(seq 600); do grep -q "^label: Tools/Explorer" "$work/menu.out" && break; sleep 0.5; done
  else
    fail "no warning box"
  fi
  tr -d '\r' <"$work/menu.out"
  grep -q "^label: Tools/Explorer" <(tr -d '\r' <"$work/menu.out") ||
    fail "the host did not finish its menu request after the box"
  kill "$host_pid" 2>/dev/null
  rm -f krelvashimon.ini
fi

# Keys as a person types them, to whichever window has the focus.
keys() {
  local status
  xdotool windowfocus --sync "$(window_id "$desktop - Wine desktop")" 2>/dev/null
  xdotool "$@"; status=$?
  [ $status -eq 0 ] || fail "xdotool $* exited $status"
  sleep 1
  return $status
}
# new_lines FILE FROM: the lines of FILE after its first FROM lines.
new_lines() { tr -d '\r' <"$1" | tail -n +$(($2 + 1)); }
line_count() { tr -d '\r' <"$1" | wc -l; }
# window_text TITLE: what the windows of that title in the current desktop
# show, into $work/window_text (tests/tools/window_text.cpp).
window_text() { in_desktop "$desktop" window_text.exe "$1" | tr -d '\r' >"$work/window_text"; }
# shows FILE FROM LINE WHAT: waits up to 20 s for LINE among FILE's new
# lines; fails naming WHAT otherwise.
shows() {
  local i
  for i in $(seq 40); do new_lines "$1" "$2" | grep -xF -- "$3" >/dev/null && return 0; sleep 0.5; done
  fail "$4: no line [$3]; the host printed:"; new_lines "$1" "$2" | tail -5
  return 1
}
wait_gone() { local i; for i in $(seq 600); do [ -z "$(window_id "$1")" ] && return 0; sleep 0.5; done; return 1; }
count_windows() { xwininfo -root -tree 2>/dev/null | grep -cF "\"$1\": ("; }
wait_for_count() {  # NAME COUNT: until that many windows have the name
  local i
  for i in $(seq 600); do [ "$(count_windows "$1")" -le "$2" ] && return 0; sleep 0.5; done
  return 1
}
# A click on the bottom edge of a window's inside (the settings window's
# margin below its buttons, the test host's status bar, the installer's
# margin) brings it to the front without touching a control. The position is xwininfo's: xdotool
# misplaces windows inside the desktop.
raise_window() {  # TITLE, or the beginning of one
  local width height x y
  IFS='x+' read -r width height x y <<<"$(geometry "$1")"
  xdotool mousemove $((x + width / 2)) $((y + height - 8)) click 1 2>/dev/null
  sleep 1
}
# A caret that blinks would keep every picture from settling.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1

if wanted menu; then
  echo "== $label 5. the command in a player's main menu: View, its description in the status bar"
  mkdir -p "$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')krelvashimon screen/Player Menu"
  printf '[krelvashimon]\r\npath=C:\\krelvashimon screen\\Player Menu\r\nroot=0\r\n' >krelvashimon.ini
  desktop=krelvashimon-menu
  in_desktop $desktop ./abi_host.exe window >"$work/window.out" &
  if wait_for_window "krelvashimon test host"; then
    # A click first, as before every later key: on a screen larger than the
    # desktop, keys sent without one reached no window.
    raise_window "krelvashimon test host"
    from=$(line_count "$work/window.out")
    keys key alt+v
    keys key Up
    shows "$work/window.out" "$from" "menu View: &Playlist | &Visualisation | Explorer" "the View menu"
    shows "$work/window.out" "$from" "status: Opens an Explorer window." "the status bar"
    picture $desktop menu-view

    if wanted menu-steps; then
      echo "== $label 6. choosing it opens Explorer, and the callback comes back"
      # The menu is the host's own loop: the key goes to the host's window.
      xdotool key --window "$(window_id "krelvashimon test host")" Return
      if wait_for_window "Player Menu"; then sleep 3; picture $desktop menu-explorer
      else fail "choosing the command opened no Explorer window"; fi
      for _ in $(seq 600); do grep -q '^run: ' "$work/window.out" && break; sleep 0.5; done
      tr -d '\r' <"$work/window.out"
      grep -q "^run: Explorer; the callback's reference came back: yes" <(tr -d '\r' <"$work/window.out") ||
        fail "the host did not run the command, or its callback's reference did not come back"

      echo "== $label 7. a Cyrillic label in the Playback menu, from a Unicode settings file"
      { printf '\xff\xfe'; printf '[krelvashimon]\r\nmenu=Музыка\r\nlocation=playback\r\n' | iconv -f UTF-8 -t UTF-16LE; } >krelvashimon.ini
      raise_window "krelvashimon test host"
      from=$(line_count "$work/window.out")
      keys key alt+p
      keys key Up
      shows "$work/window.out" "$from" "menu Playback: &Play | &Stop | ??????" "the Playback menu, read again"
      shows "$work/window.out" "$from" "status: Opens an Explorer window." "the status bar over the Cyrillic label"
      picture $desktop menu-playback-cyrillic
      keys key Escape Escape

      echo "== $label 8. a label with \"/\": the warning box over the player"
      printf '[krelvashimon]\r\nmenu=Tools/Explorer\r\n' >krelvashimon.ini
      raise_window "krelvashimon test host"
      keys key alt+v
      if wait_for_window "Configuration Error"; then
        picture $desktop menu-warning-box
        xdotool key --window "$(window_id "Configuration Error")" Return
        keys key Escape Escape
      else
        fail "no warning box over the player's window"
      fi
    fi
    # The host keeps Wine's foreground until it is gone.
    "$wine" taskkill /f /im abi_host.exe >/dev/null 2>&1
    wait_gone "krelvashimon test host" || fail "the test host did not end"
  else
    fail "no test host window"
  fi
fi
rm -f krelvashimon.ini

if [ -f krelvashimon-settings.exe ] && wanted settings; then
  settings_file=$'; my settings\r\n[krelvashimon]\r\nmenu=Tools/Music\r\ncolour=blue\r\nroot=0\r\n'

  mkdir -p "$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')krelvashimon screen/Try Folder"
  echo "== $label 9. the settings window: warnings as the check words them, a VirtualStore copy named"
  # A player installed under Program Files, where Windows keeps VirtualStore
  # copies: steps 9 to 14 run in its folder.
  here_windows="$("$wine" cmd /c echo %ProgramFiles% 2>/dev/null | tr -d '\r')\krelvashimon screen player"
  installed=$("$wine" winepath -u "$here_windows" 2>/dev/null | tr -d '\r')
  mkdir -p "$installed" && cp krelvashimon-settings.exe hold_file.exe window_text.exe "$installed/"
  pushd "$installed" >/dev/null || fail "no folder $installed"
  printf '%s' "$settings_file" >krelvashimon.ini
  : >player.exe
  # The copy Windows would keep for a player whose manifest does not set
  # requestedExecutionLevel.
  local_app=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
  store=$("$wine" winepath -u "$local_app\\VirtualStore${here_windows:2}" 2>/dev/null | tr -d '\r')
  mkdir -p "$store" && printf '[krelvashimon]\r\nmenu=Shadow\r\n' >"$store/krelvashimon.ini"
  desktop=krelvashimon-5
  # Wine's trace of the processes it starts shows the second instance.
  WINEDEBUG=trace+process "$wine" explorer "/desktop=$desktop,1024x768" ./krelvashimon-settings.exe \
    2>"$work/settings.trace" &
  if wait_for_window "krelvashimon settings"; then
    picture $desktop settings-warning
    # What the window says, as the check words it.
    window_text "krelvashimon settings"
    for words in 'menu=Tools/Music: a "/" marks a settings file from an older release' 'reads no key "colour"' \
      'Windows keeps another copy of this file at ' 'the settings window can move the copy aside'; do
      grep -qF -- "$words" "$work/window_text" || fail "the warnings do not say [$words]"
    done
    grep -q '^Button: &Move the copy aside$' "$work/window_text" || fail "no button to move the copy aside"

    if wanted settings-steps; then
      echo "== $label 10. the folder picker"
      raise_window "krelvashimon settings"
      keys key alt+o
      if wait_for_window "The folder Explorer opens"; then
        picture $desktop settings-folder-picker
        keys key Escape
        wait_gone "The folder Explorer opens" || fail "the folder picker did not close"
      else
        fail "no folder picker"
      fi

      rm -rf "$store"
      echo "== $label 11. a value that cannot be saved is named by its field; Try opens Explorer on the folder typed in"
      keys key alt+f ctrl+a
      keys type 'C:\a"b'
      for _ in $(seq 20); do
        window_text "krelvashimon settings"
        grep -qF 'Folder cannot be saved: a path cannot hold a double quote' "$work/window_text" && break
        sleep 0.5
      done
      grep -qF 'Folder cannot be saved: a path cannot hold a double quote' "$work/window_text" ||
        fail "the warnings do not name the Folder field for a path with a double quote"
      keys key ctrl+a
      keys type 'C:\krelvashimon screen\Try Folder'
      keys key alt+y
      if wait_for_window "Try Folder"; then
        sleep 3  # Explorer fills its window after it appears
        picture $desktop settings-try-explorer
        # The copy is gone since the path was typed: so is its button.
        window_text "krelvashimon settings"
        grep -q '^Button: &Move the copy aside$' "$work/window_text" && fail "the button to move a copy that is gone stays"
      else
        fail "Try opened no Explorer window on Try Folder"
      fi

      echo "== $label 12. Enter in the label field saves, though Try had the focus last"
      # A window that opened late (here Explorer, from Try) may hold the focus:
      # steps 12 to 14 bring ours back and try again, up to three times.
      expected=$'; my settings\n[krelvashimon]\nmenu=Music\ncolour=blue\nroot=0\npath=C:\\krelvashimon screen\\Try Folder'
      for _ in 1 2 3; do
        raise_window "krelvashimon settings"
        keys key alt+l ctrl+a
        keys type 'Music'
        keys key Return
        for _ in $(seq 30); do [ "$(tr -d '\r' <krelvashimon.ini)" = "$expected" ] && break 2; sleep 0.5; done
      done
      if [ "$(tr -d '\r' <krelvashimon.ini)" = "$expected" ]; then echo "saved with Enter: every other line kept"
      else fail "Save wrote:"; tr -d '\r' <krelvashimon.ini; fi

      echo "== $label 13a. a file held open: Save is refused, and administrator rights would not help"
      "$wine" hold_file.exe krelvashimon.ini >"$work/held" 2>/dev/null &
      holder=$!
      for _ in $(seq 150); do grep -q held "$work/held" 2>/dev/null && break; sleep 0.2; done
      grep -q held "$work/held" 2>/dev/null || fail "hold_file never held the file"
      before_save=$(md5sum <krelvashimon.ini)
      for _ in 1 2 3; do
        raise_window "krelvashimon settings"
        keys key alt+l ctrl+a
        keys type 'Held'
        keys key alt+s
        for _ in $(seq 30); do [ "$(count_windows "krelvashimon settings")" -ge 2 ] && break 2; sleep 0.5; done
      done
      if [ "$(count_windows "krelvashimon settings")" -ge 2 ]; then
        window_text "krelvashimon settings"
        grep -q '^Static: Nothing was saved: .*another program holds it open' "$work/window_text" ||
          { fail "the box does not say that another program holds the file:"; grep '^Static: ' "$work/window_text"; }
        keys key Return
        wait_for_count "krelvashimon settings" 1 || fail "the box did not close"
        window_text "krelvashimon settings"
        grep -q '^Button: Save as a&dministrator$' "$work/window_text" &&
          fail "Save as administrator is offered for a file another program holds"
        [ "$(md5sum <krelvashimon.ini)" = "$before_save" ] || fail "Save wrote to the file while it was held"
      else
        fail "Save with the file held open showed no box"
      fi
      "$wine" taskkill /f /im hold_file.exe >/dev/null 2>&1
      for _ in $(seq 40); do kill -0 $holder 2>/dev/null || break; sleep 0.5; done

      echo "== $label 13b. a folder and file that need rights: Save as administrator saves"
      # The second instance gets the values on its command line: a label with
      # quotes and a blank at its end, and a folder that ends in a backslash,
      # must come through as typed. Under Wine it runs with the same rights,
      # so the test grants them once it has started, as an administrator has.
      # A file of mode 0464 is not Wine's read-only, yet its owner may not
      # write it.
      chmod 555 . && chmod 0464 krelvashimon.ini
      before_save=$(md5sum <krelvashimon.ini)
      for _ in 1 2 3; do
        raise_window "krelvashimon settings"
        keys key alt+l ctrl+a
        keys type '"Mine" '
        keys key alt+f ctrl+a
        keys type 'C:\Music\'
        keys key alt+s
        for _ in $(seq 30); do [ "$(count_windows "krelvashimon settings")" -ge 2 ] && break 2; sleep 0.5; done
      done
      expected=$'; my settings\n[krelvashimon]\nmenu=""Mine" "\ncolour=blue\nroot=0\npath=C:\\Music\\'
      saved() { [ "$(tr -d '\r' <krelvashimon.ini)" = "$expected" ]; }
      if [ "$(count_windows "krelvashimon settings")" -ge 2 ]; then
        sleep 1  # the box's first painting
        picture $desktop settings-save-as-administrator
        window_text "krelvashimon settings"
        grep -q '^Static: Nothing was saved: .*access is denied' "$work/window_text" ||
          { fail "the box does not say that access is denied:"; grep '^Static: ' "$work/window_text"; }
        [ "$(md5sum <krelvashimon.ini)" = "$before_save" ] || fail "Save wrote to the file without the rights"
        keys key Return
        wait_for_count "krelvashimon settings" 1 || fail "the box did not close"
        chmod 755 . && chmod 644 krelvashimon.ini
        traced=$(line_count "$work/settings.trace")
        # Should the second instance not save at a try, its box and ours are
        # answered and the button pressed again.
        for _ in 1 2 3; do
          raise_window "krelvashimon settings"
          keys key alt+d
          for _ in $(seq 30); do
            saved && break 2
            if [ "$(count_windows "krelvashimon settings")" -ge 2 ]; then
              echo "note: the second instance did not save at this try"
              keys key Return
              wait_for_count "krelvashimon settings" 1
              break
            fi
            sleep 0.5
          done
        done
        # Wine writes its trace as it goes; under emulation a line may come
        # late. grep reads to the end: with pipefail, a reader that stops at
        # the first match fails the pipe when the trace is long.
        started() {
          new_lines "$work/settings.trace" "$traced" |
            grep -a 'CreateProcessInternalW .*krelvashimon-settings\.exe.* --save ' >/dev/null
        }
        for _ in $(seq 20); do started && break; sleep 0.5; done
        started || { fail "Save as administrator started no second instance with --save; the trace says:"
                     new_lines "$work/settings.trace" "$traced" | grep -a 'CreateProcess' | cut -c1-300; }
        if saved; then echo "saved as administrator: as typed, every other line kept"
        else
          fail "Save as administrator wrote:"; tr -d '\r' <krelvashimon.ini
          picture $desktop settings-save-as-administrator-failed
        fi
      else
        fail "Save without the rights showed no box"
      fi
      chmod 755 . && chmod 644 krelvashimon.ini

      echo "== $label 14. closing with unsaved changes asks first"
      for _ in 1 2 3; do
        raise_window "krelvashimon settings"
        keys key alt+l ctrl+a
        keys type 'Not saved'
        keys key Escape
        for _ in $(seq 40); do [ "$(count_windows "krelvashimon settings")" -ge 2 ] && break 2; sleep 0.5; done
      done
      if [ "$(count_windows "krelvashimon settings")" -ge 2 ]; then
        sleep 1  # the box's first painting
        picture $desktop settings-save-changes
        keys key n
        wait_gone "krelvashimon settings" || fail "the window did not close after No"
        grep -q 'menu=""Mine" "' krelvashimon.ini || fail "No saved the change"
      else
        fail "no Save changes? box"
      fi

      echo "== $label 14b. opening the window and closing it changes nothing, whatever the letter case"
      printf '[krelvashimon]\r\nshow=Maximize\r\nroot=TRUE\r\nlocation=View\r\n' >krelvashimon.ini
      before_open=$(md5sum <krelvashimon.ini)
      "$wine" explorer "/desktop=$desktop,1024x768" ./krelvashimon-settings.exe 2>/dev/null &
      if wait_for_window "krelvashimon settings"; then
        for _ in 1 2 3; do
          raise_window "krelvashimon settings"
          keys key Escape
          for _ in $(seq 20); do [ -z "$(window_id "krelvashimon settings")" ] && break 2; sleep 0.5; done
          if [ "$(count_windows "krelvashimon settings")" -ge 2 ]; then
            fail "closing the untouched window asked a question"
            keys key n
            break
          fi
        done
        wait_gone "krelvashimon settings" || fail "the untouched window did not close"
        [ "$(md5sum <krelvashimon.ini)" = "$before_open" ] || fail "opening and closing the window changed the file"
      else
        fail "no settings window for the untouched file"
      fi
    else
      "$wine" taskkill /f /im krelvashimon-settings.exe >/dev/null 2>&1
      wait_gone "krelvashimon settings" || fail "the settings window did not end"
    fi
  else
    fail "no settings window"
  fi
  rm -f krelvashimon.ini player.exe
  popd >/dev/null
  rm -rf "$installed"
fi

# The settings window in each language (each a Wine process started with
# that language as the user's), and in the pseudo-language, whose every
# text is 40 % longer, in place of German: LABEL-settings-language-TAG; and
# in English where German's file is damaged (broken: bytes that are no
# image) or not a language file (foreign: a program).
# window_fit.exe measures every text against its control and reads every
# control Tab reaches through Active Accessibility; the labels must be the
# language's own (languages/TAG.txt).
if [ -f krelvashimon-settings.exe ] && [ -f window_fit.exe ] && [ -d languages ] && wanted languages; then
  echo "== $label 16. the settings window in every language and in one 40 % longer: nothing clipped, every control named"
  for row in "en en_US" "de de_DE" "fr fr_FR" "es es_ES" "it it_IT" "pt-BR pt_BR" "pl pl_PL" "ru ru_RU" "ja ja_JP" \
    "zh-CN zh_CN" "qps-ploc de_DE" "broken de_DE" "foreign de_DE"; do
    read -r tag locale <<<"$row"
    folder=$work/language-$tag
    mkdir -p "$folder/languages"
    cp krelvashimon-settings.exe window_fit.exe "$folder/"
    case $tag in
      qps-ploc) cp languages/qps-ploc.dll "$folder/languages/de.dll" ;;
      broken) { printf 'MZ'; head -c 4000 /dev/urandom; } >"$folder/languages/de.dll" ;;
      foreign) cp window_fit.exe "$folder/languages/de.dll" ;;
      en) ;;
      *) cp "languages/$tag.dll" "$folder/languages/" ;;
    esac
    desktop=krelvashimon-language-$tag
    (cd "$folder" && LC_ALL=$locale.UTF-8 LANG=$locale.UTF-8 in_desktop "$desktop" ./krelvashimon-settings.exe &)
    # The window's own desktop first: a program started in a desktop that
    # does not exist yet would own it, and never return.
    wait_for_window "$desktop - Wine desktop" || fail "$tag: no desktop"
    (cd "$folder" && LC_ALL=$locale.UTF-8 LANG=$locale.UTF-8 in_desktop "$desktop" ./window_fit.exe --announce) |
      tr -d '\r' >"$work/fit-$tag"
    picture "$desktop" "settings-language-$tag"
    echo "$tag: $(tail -1 "$work/fit-$tag")"
    # Wine's explorer does not pass the program's exit status on: its last line says.
    [ "$(tail -1 "$work/fit-$tag")" = "0 clipped, 0 off-screen, 0 reached without a name" ] ||
      fail "$tag: $(grep -E '^CLIPPED|OFF-SCREEN|^no settings window|""$' "$work/fit-$tag" | head -5)"
    grep -qx 'announced: yes' "$work/fit-$tag" || fail "$tag: a change of the warnings was not announced"
    names=$(grep -c '^hears: \(102\|106\) ' "$work/fit-$tag")
    browse=$(grep '^hears: \(102\|106\) ' "$work/fit-$tag" | sed 's/^hears: [0-9]* [^"]*//' | sort -u | wc -l)
    [ "$names" -eq 2 ] && [ "$browse" -eq 2 ] || fail "$tag: the two Browse buttons are not told apart by their names"
    grep -q '^hears: 114 ' "$work/fit-$tag" || fail "$tag: the settings file's path cannot be reached with Tab"
    # The language's own words, from its text file (the pseudo-language's
    # are English made longer).
    want=
    if [ -f "languages/$tag.txt" ]; then
      want=$(sed -n 's/^window\.settings_file_label = //p' "languages/$tag.txt" | sed 's/&\(.\)/\1/')
    elif [ "$tag" != qps-ploc ]; then
      want="Settings file:"
    fi
    [ -z "$want" ] || grep -qF "fits: 119 Static \"$want\"" "$work/fit-$tag" || fail "$tag: the window does not say [$want]"
    "$wine" explorer "/desktop=$desktop,1024x768" taskkill /im krelvashimon-settings.exe >/dev/null 2>&1
  done
fi

installer=krelvashimon-$version-installer.exe
# Its pages add a blank to the window's title; the boxes have none.
setup="krelvashimon $version Setup"
setup_windows() { xwininfo -root -tree 2>/dev/null | grep -cF "\"$setup" ; }
# on_page WORDS: the installer's page shows WORDS (asked for up to two
# minutes).
on_page() {
  local until=$((SECONDS + 120))
  while :; do
    window_text "$setup"
    grep -qF -- "$1" "$work/window_text" && break
    [ $SECONDS -lt $until ] || break
    sleep 1
  done
  grep -qF -- "$1" "$work/window_text" ||
    { fail "the installer shows no [$1]; it shows:"; grep -v '^Static: .$' "$work/window_text" | head -12; }
}
# page NAME WORDS: so, and its picture is LABEL-installer-NAME.
page() { on_page "$2"; picture $desktop "installer-$1"; }
if [ -f "$installer" ] && wanted installer; then
  echo "== $label 15. the installer, page by page; a folder without a player, the Windows folder and one with another program"
  player_unix="$("$wine" winepath -u 'C:\' 2>/dev/null | tr -d '\r')krelvashimon screen/Player"
  other_unix="$player_unix/../Other"
  mkdir -p "$player_unix" "$other_unix"; : >"$player_unix/quelmodrin.exe"; : >"$other_unix/tracker.exe"
  desktop=krelvashimon-installer
  in_desktop $desktop "$installer" &
  if wait_for_window "$setup"; then
    page welcome "Welcome to krelvashimon $version Setup"
    raise_window "$setup"
    keys key Return
    page license "Permission is hereby granted"
    raise_window "$setup"
    keys key Return
    page folder "The player's folder"
    raise_window "$setup"
    keys key ctrl+a
    keys type 'C:\krelvashimon screen'
    keys key Return
    for _ in $(seq 600); do [ "$(setup_windows)" -ge 2 ] && break; sleep 0.5; done
    if [ "$(setup_windows)" -ge 2 ]; then
      page folder-refused "This folder holds no program (.exe)"
      keys key Return
      raise_window "$setup"
    else
      fail "a folder without a player was not refused"
    fi
    # box_over_folder_page NAME FOLDER WORDS: FOLDER typed and Next chosen
    # bring a box that shows WORDS; its picture is -NAME; Return answers
    # with its default button.
    box_over_folder_page() {
      keys key ctrl+a
      keys type "$2"
      keys key Return
      for _ in $(seq 600); do [ "$(setup_windows)" -ge 2 ] && break; sleep 0.5; done
      if [ "$(setup_windows)" -ge 2 ]; then
        page "$1" "$3"
        keys key Return
        for _ in $(seq 600); do [ "$(setup_windows)" -le 1 ] && break; sleep 0.5; done
        raise_window "$setup"
      else
        fail "no box for $2"
      fi
    }
    box_over_folder_page folder-refused-windows 'C:\windows' "is the Windows folder or a folder inside it."
    box_over_folder_page folder-other-program 'C:\krelvashimon screen\Other' "tracker.exe anyway?"
    [ -e "$other_unix/components" ] && fail "No in the box installed into the folder with another program"
    window_text "$setup"
    grep -qF "The player's folder" "$work/window_text" || fail "No in the box left the folder page"
    keys key ctrl+a
    keys type 'C:\krelvashimon screen\Player'
    keys key Return
    page summary "krelvashimon.ini: sample settings, each one explained"
    raise_window "$setup"
    keys key Return
    page finish "Completing krelvashimon $version Setup"
    grep -q 'Open the settings window now' "$work/window_text" &&
      fail "the installer, started with administrator rights, offers to open the settings window with them"
    [ -f "$player_unix/components/krelvashimon.dll" ] || fail "no DLL in the player's components folder"
    raise_window "$setup"
    keys key Return
    for _ in $(seq 600); do [ "$(setup_windows)" -eq 0 ] && break; sleep 0.5; done
    [ "$(setup_windows)" -eq 0 ] || fail "the installer did not end"
    [ "$(count_windows "krelvashimon settings")" -eq 0 ] || fail "Finish opened the settings window"
  else
    fail "no installer window"
  fi
fi

# The settings window at 150 % and 200 % (Wine's DPI, LogPixels, is read by
# each program as it starts), on a screen usually set to that scale, and at
# 100 % on a small laptop's screen in the colours of Windows 10's High
# Contrast Black as its Settings page names them (text white, buttons white
# on black, selected text black on cyan, disabled text green, links
# yellow); one desktop per row. window_fit.exe measures each: no text
# clipped, the window within the screen. Wine answers no other process's
# WM_GETICON, so the title bar's icon is judged in the pictures, and it
# keeps high contrast itself off (SPI_GETHIGHCONTRAST), so the colours
# alone stand for it. In
# high contrast the window's most common colour must be the scheme's black:
# it draws nothing in colours of its own.
if [ -f krelvashimon-settings.exe ] && [ -f window_fit.exe ] && [ -f languages/qps-ploc.dll ] && wanted scales; then
  echo "== $label 17. the settings window at 150 % and 200 % and in High Contrast Black: nothing clipped, nothing off the screen"
  step_start=$SECONDS
  for tag in en qps-ploc; do
    mkdir -p "$work/scale-$tag/languages"
    cp krelvashimon-settings.exe window_fit.exe "$work/scale-$tag/"
  done
  cp languages/qps-ploc.dll "$work/scale-qps-ploc/languages/de.dll"
  colours=high-contrast.reg
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    for pair in Background=0,0,0 Window=0,0,0 WindowText=255,255,255 WindowFrame=255,255,255 ButtonFace=0,0,0 \
      ButtonText=255,255,255 ButtonHilight=255,255,255 ButtonLight=255,255,255 ButtonShadow=255,255,255 \
      ButtonDkShadow=255,255,255 ButtonAlternateFace=0,0,0 GrayText=63,242,63 Hilight=26,235,255 HilightText=0,0,0 \
      HotTrackingColor=255,255,0 ActiveTitle=26,235,255 GradientActiveTitle=26,235,255 TitleText=0,0,0 \
      InactiveTitle=0,0,0 GradientInactiveTitle=0,0,0 InactiveTitleText=255,255,255 ActiveBorder=0,0,0 \
      InactiveBorder=0,0,0 Menu=0,0,0 MenuBar=0,0,0 MenuText=255,255,255 MenuHilight=26,235,255 InfoText=255,255,255 \
      InfoWindow=0,0,0 AppWorkspace=0,0,0 Scrollbar=0,0,0; do
      printf '"%s"="%s"\r\n' "${pair%%=*}" "$(tr , ' ' <<<"${pair#*=}")"
    done
  } >"$work/$colours"
  for row in "150 144 1920x1080" "200 192 2560x1440" "high-contrast 96 1366x768"; do
    read -r name dpi desktop_size <<<"$row"
    [ "$name" = high-contrast ] && (cd "$work" && "$wine" reg import "$colours" >/dev/null 2>&1)
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    desktop=krelvashimon-scale-$name
    for row_language in "en en_US" "qps-ploc de_DE"; do
      read -r tag locale <<<"$row_language"
      (cd "$work/scale-$tag" && LC_ALL=$locale.UTF-8 LANG=$locale.UTF-8 in_desktop "$desktop" ./krelvashimon-settings.exe &)
      wait_for_window "$desktop - Wine desktop" || fail "$name: no desktop"
      fit=$work/fit-$name-$tag
      (cd "$work/scale-$tag" && LC_ALL=$locale.UTF-8 LANG=$locale.UTF-8 in_desktop "$desktop" ./window_fit.exe) |
        tr -d '\r' >"$fit"
      picture "$desktop" "settings-$name-$tag"
      echo "$name $tag: $(grep -E '^(dpi|screen|high contrast): ' "$fit" | tr '\n' ' ')$(tail -1 "$fit")"
      grep -qx "dpi: $dpi" "$fit" || fail "$name $tag: the window was not measured at $dpi DPI"
      [ "$(tail -1 "$fit")" = "0 clipped, 0 off-screen, 0 reached without a name" ] ||
        fail "$name $tag: $(grep -E '^CLIPPED|OFF-SCREEN|^no settings window|""$' "$fit" | head -5)"
      if [ "$name" = high-contrast ]; then
        # The window's place in the picture of its desktop, as window_fit.exe
        # found it.
        IFS=', ' read -r left top right bottom < <(sed -n 's/^screen: window \([-0-9,]*\) in .*/\1/p' "$fit")
        most=$(convert "xwd:$outbox/$label-settings-$name-$tag.xwd" \
          -crop "$((right - left))x$((bottom - top))+$left+$top" -format %c histogram:info: 2>/dev/null |
          sort -rn | head -1)
        grep -qi '#000000' <<<"$most" || fail "$name $tag: the window's most common colour is not black: $most"
      fi
      in_desktop "$desktop" taskkill /im krelvashimon-settings.exe >/dev/null 2>&1
      wait_gone "krelvashimon settings" || fail "$name $tag: the settings window did not end"
      # The desktop ends with its last window; the next window must start
      # it anew, or window_fit.exe would own it and never return.
      wait_gone "$desktop - Wine desktop" || fail "$name $tag: the desktop did not end"
    done
    if [ "$name" = 150 ] && [ -f "$installer" ]; then
      in_desktop "$desktop" "$installer" &
      if wait_for_window "$setup"; then
        on_page "Welcome to krelvashimon $version Setup"
        raise_window "$setup"
        keys key Return
        on_page "Permission is hereby granted"
        raise_window "$setup"
        keys key Return
        page folder-150 "The player's folder"
        in_desktop "$desktop" taskkill /f /im "$installer" >/dev/null 2>&1
        for _ in $(seq 600); do [ "$(setup_windows)" -eq 0 ] && break; sleep 0.5; done
      else
        fail "no installer window at 150 %"
      fi
    fi
  done
  "$wine" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  desktop_size=1024x768
  echo "17: $((SECONDS - step_start)) s"
fi

failures=${#problems[@]}
[ $failures -eq 0 ] && echo "== $label: all screen checks passed" || echo "== $label: $failures screen check(s) failed"
exit $failures
