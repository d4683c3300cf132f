#!/bin/bash
# Runs every exception path in a process of its own under 32-bit Wine, once
# through the module's own frame handler (exception_paths.exe) and once
# through msvcrt's (exception_paths_msvcrt.exe), and prints a row per path
# with both results. A row passes when both print the same, something, and
# both exit 0: a crash or a hang in both is no match.
#
#   compare.sh FOLDER   (the folder that holds both programs)
set -u
cd "$1" || exit 1
# One line: the output joined by " / " (a line repeated n times as "line ×n"),
# then the exit status.
result() {
  local out status
  out=$(timeout 60 wine "$1" "$2" 2>/dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}"); status=$?
  out=$(uniq -c <<<"$out" | sed -E 's/^ *1 //; s/^ *([0-9]+) (.*)/\2 ×\1/' | paste -sd/ | sed 's|/| / |g')
  printf '%s [exit %s]' "$out" "$status"
}
rows=$(wine exception_paths.exe list 2>/dev/null | tr -d '\r')
[ -n "$rows" ] || { echo "FAIL: exception_paths.exe lists no rows"; exit 1; }
total=0 same=0
ours_file=$(mktemp)
trap 'rm -f "$ours_file"' EXIT
for row in $rows; do
  # The two programs are processes of their own anyway, so they run side
  # by side, on a second processor where there is one.
  result exception_paths.exe "$row" >"$ours_file" &
  theirs=$(result exception_paths_msvcrt.exe "$row")
  wait $!
  ours=$(cat "$ours_file")
  total=$((total + 1))
  if [ "$ours" != "$theirs" ]; then
    echo "DIFFERENT $row"; echo "    ours:   $ours"; echo "    msvcrt: $theirs"
  elif [[ $ours == " [exit"* ]]; then
    echo "SILENT    $row: neither printed anything:$ours"
  elif [[ $ours != *" [exit 0]" ]]; then
    echo "FAILED    $row: both ended alike, but not with exit 0: $ours"
  else
    same=$((same + 1)); echo "same      $row: $ours"
  fi
done
echo "summary: exception paths: $same of $total rows as msvcrt's __CxxFrameHandler3"
[ "$same" -eq "$total" ]
