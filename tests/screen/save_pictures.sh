#!/bin/bash
# save_pictures.sh FROM TO EXPECTED: converts the pictures that
# take_screens.sh left in FROM (X window dumps) to PNG files in TO, and
# fails unless there are EXPECTED of them.
set -uo pipefail
from=$1 to=$2 expected=$3
mkdir -p "$to"
count=0
for dump in "$from"/*.xwd; do
  [ -f "$dump" ] || continue
  png="$to/$(basename "${dump%.xwd}").png"
  convert "xwd:$dump" "$png" || { echo "FAIL: cannot convert $dump"; exit 1; }
  echo "summary: screenshot: $png"
  count=$((count + 1))
done
[ "$count" -eq "$expected" ] || { echo "FAIL: $count pictures, want $expected"; exit 1; }
