#!/bin/bash
# Runs every exception path in a process of its own under 32-bit Wine, once
# through the module's own frame handler (exception_paths.exe) and once
# through msvcrt's (exception_paths_msvcrt.exe), and prints a row per path
# with both results. Fails when any row differs in output or exit status.
#
#   compare.sh FOLDER   (the folder that holds both programs)
set -u
cd "$1" || exit 1
# One line: the output joined by " / " (a line repeated n times as "line ×n"),
# then the exit status.
result() {
  local out status
  out=$(timeout 60 wine "$1" "$2" 2>/dev/null | tr -d '\r'); status=${PIPESTATUS[0]}
  out=$(uniq -c <<<"$out" | sed -E 's/^ *1 //; s/^ *([0-9]+) (.*)/\2 ×\1/' | paste -sd/ | sed 's|/| / |g')
  printf '%s [exit %s]' "$out" "$status"
}
rows=$(wine exception_paths.exe list 2>/dev/null | tr -d '\r')
[ -n "$rows" ] || { echo "FAIL: exception_paths.exe lists no rows"; exit 1; }
total=0 same=0
for row in $rows; do
  ours=$(result exception_paths.exe "$row")
  theirs=$(result exception_paths_msvcrt.exe "$row")
  total=$((total + 1))
  if [ "$ours" = "$theirs" ]; then
    same=$((same + 1)); echo "same      $row: $ours"
  else
    echo "DIFFERENT $row"; echo "    ours:   $ours"; echo "    msvcrt: $theirs"
  fi
done
echo "exception paths: $same of $total rows as msvcrt's __CxxFrameHandler3"
[ "$same" -eq "$total" ]
