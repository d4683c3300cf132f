#!/bin/bash
# make_icon.sh SVG ICO: the programs' icon from its drawing, at every size
# Windows asks for: 16, 20, 24, 32, 40, 48 and 64 pixels as 16-colour
# bitmaps with a transparency mask, and 256 as a PNG image.
#
# Why these depths: Windows XP reads no PNG image in an icon, so all but
# the largest are bitmaps. The drawing has four colours and hard edges, so
# 16 colours (its own, and the halfway mix of each pair for the edges
# between them) lose nothing a person sees, at some 7 KB for all seven;
# 32-bit images with alpha would take some 43 KB, more than the settings
# window's size cap leaves. Vista and later read the PNG at 256.
#
# The same drawing gives the same bytes: rsvg-convert, ImageMagick and
# icotool write no date or name, and the palette comes from the drawing.
set -euo pipefail
svg=$1 ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t colours < <(grep -oiE '#[0-9a-f]{6}\b' "$svg" | tr 'A-F' 'a-f' | LC_ALL=C sort -u)
[ ${#colours[@]} -ge 1 ] && [ ${#colours[@]} -le 5 ] ||
  { echo "make_icon.sh: $svg has ${#colours[@]} colours; 16 colours hold at most 5 and their mixes" >&2; exit 1; }
palette=()
for ((i = 0; i < ${#colours[@]}; i++)); do
  palette+=("xc:${colours[i]}")
  for ((j = i + 1; j < ${#colours[@]}; j++)); do
    a=${colours[i]#\#} b=${colours[j]#\#}
    palette+=("$(printf 'xc:#%02x%02x%02x' $(((16#${a:0:2} + 16#${b:0:2}) / 2)) $(((16#${a:2:2} + 16#${b:2:2}) / 2)) \
      $(((16#${a:4:2} + 16#${b:4:2}) / 2)))")
  done
done
convert -size 1x1 "${palette[@]}" +append "$work/palette.png"

# Each bitmap: drawn at its size, every pixel at least half covered made
# opaque, the rest transparent, each colour the palette's nearest.
bitmaps=()
for size in 16 20 24 32 40 48 64; do
  rsvg-convert -w $size -h $size "$svg" -o "$work/drawn-$size.png"
  convert "$work/drawn-$size.png" \( +clone -alpha extract -threshold 50% \) \
    \( -clone 0 -alpha off +dither -remap "$work/palette.png" \) -delete 0 +swap -compose CopyOpacity -composite \
    -strip -define png:exclude-chunks=date,time "PNG32:$work/$size.png"
  bitmaps+=("$work/$size.png")
done
rsvg-convert -w 256 -h 256 "$svg" -o "$work/drawn-256.png"
convert "$work/drawn-256.png" -strip -define png:exclude-chunks=date,time -define png:compression-level=9 \
  -define png:compression-filter=5 "PNG32:$work/256.png"
icotool -c -b 4 -o "$ico" "${bitmaps[@]}" "--raw=$work/256.png"
