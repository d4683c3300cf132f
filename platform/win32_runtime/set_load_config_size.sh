#!/bin/bash
# set_load_config_size.sh IMAGE: writes 64 as the load configuration's size
# in a 32-bit image's header. Windows XP and earlier accept no other value
# there; later systems read the structure's own size field, which still
# covers every field. The linker writes the structure's own size instead.
set -euo pipefail
image=$1
read_u32() { od -An -tu4 -j "$1" -N4 "$image" | tr -d ' '; }
pe=$(read_u32 60)
optional=$((pe + 24))
[ "$(od -An -tx2 -j "$optional" -N2 "$image" | tr -d ' ')" = 010b ] || { echo "$image: not a 32-bit image" >&2; exit 1; }
size_field=$((optional + 96 + 10 * 8 + 4))  # data directory 10: load configuration
[ "$(read_u32 "$size_field")" -gt 0 ] || { echo "$image: no load configuration" >&2; exit 1; }
printf '\x40\x00\x00\x00' | dd of="$image" bs=1 seek="$size_field" conv=notrunc status=none
