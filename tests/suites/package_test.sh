#!/bin/bash
# Builds the release archive and checks that it holds exactly the 32-bit
# DLL, host program and settings window that were tested, the window's
# language files, the sample settings file, the user notes and the license,
# each listed in SHA256SUMS; and checks the installer's image.
set -u
source "$(dirname "$0")/../lib.sh"
dll=$1 host=$2 window=$3
version=$(head -1 "$root/VERSION")
folder=krelvashimon-$version
packaged=$("$root/scripts/package") || { echo "FAIL: packaging failed"; exit 1; }
archive=$(tail -1 <<<"$packaged")
listing=$(cmake -E tar tf "$archive" | sort)
source "$root/scripts/lib.sh"
mapfile -t languages < <(language_files)
contents=(LICENSE.txt README.txt krelvashimon.dll krelvashimon-host.exe krelvashimon-settings.exe krelvashimon.ini
  "${languages[@]}")
want=$(printf '%s\n' "$folder/" "$folder/languages/" "${contents[@]/#/$folder/}" | sort)
[ "$listing" = "$want" ] || { echo "FAIL: archive holds:"; echo "$listing"; exit 1; }
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
(cd "$out" && cmake -E tar xf "$archive")
cmp "$out/$folder/krelvashimon.dll" "$dll" || { echo "FAIL: packaged DLL differs from $dll"; exit 1; }
cmp "$out/$folder/krelvashimon-host.exe" "$host" || { echo "FAIL: packaged host program differs from $host"; exit 1; }
cmp "$out/$folder/krelvashimon-settings.exe" "$window" || { echo "FAIL: packaged settings window differs from $window"; exit 1; }
for language in "${languages[@]}"; do
  cmp "$out/$folder/$language" "$(dirname "$window")/$language" ||
    { echo "FAIL: packaged $language differs from the build's"; exit 1; }
done
sums=$(dirname "$archive")/SHA256SUMS
for file in "${contents[@]}"; do
  grep -qxF "$(cd "$out" && sha256sum "$folder/$file")" "$sums" ||
    { echo "FAIL: SHA256SUMS does not list $folder/$file with its hash"; exit 1; }
done
# The text files as Windows shows them: the same lines, the version filled
# in, each ending in CR LF.
for text in package/krelvashimon.ini LICENSE.txt package/README.txt; do
  cmp "$out/$folder/${text##*/}" <(sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$root/$text") ||
    { echo "FAIL: ${text##*/} differs from $text with version $version and CR LF line ends"; exit 1; }
done
for binary in krelvashimon.dll krelvashimon-host.exe krelvashimon-settings.exe "${languages[@]}"; do
  objdump -f "$out/$folder/$binary" | grep -q "pei-i386" || { echo "FAIL: packaged $binary is not 32-bit"; exit 1; }
done
for topic in 'krelvashimon-host check' 'krelvashimon-host set' 'krelvashimon-settings.exe' 'VirtualStore'; do
  grep -q "$topic" "$out/$folder/README.txt" || { echo "FAIL: the user notes do not explain $topic"; exit 1; }
done

# The installer, beside the archive: a 32-bit program that starts with the
# user's own rights (it asks for an administrator's only where the player's
# folder needs them), sharp at high DPI, importing only what Windows XP SP2
# has, within its size cap, its SHA-256 printed.
installer=$(dirname "$archive")/$folder-installer.exe
[ -f "$installer" ] || { echo "FAIL: no installer beside the archive"; exit 1; }
objdump -f "$installer" | grep -q "pei-i386" || { echo "FAIL: the installer is not 32-bit"; exit 1; }
size=$(stat -c %s "$installer")
largest=$(size_cap installer) || { echo "FAIL: no cap for the installer"; exit 1; }
[ "$size" -le "$largest" ] || { echo "FAIL: the installer has $size bytes, more than $largest"; exit 1; }
grep -q "^SHA-256 $(sha256sum "$installer" | cut -d' ' -f1)  $folder-installer.exe\$" <<<"$packaged" ||
  { echo "FAIL: package does not print the installer's SHA-256"; exit 1; }
for want in 'requestedExecutionLevel level="asInvoker"' 'WindowsSettings">true</dpiAware>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
  grep -aqF "$want" "$installer" || { echo "FAIL: the installer's manifest lacks $want"; exit 1; }
done
imports=$(llvm-readobj --coff-imports "$installer" | awk '$1=="Name:"{dll=tolower($2)} $1=="Symbol:"{print dll, $2}')
[ -n "$imports" ] || { echo "FAIL: the installer's imports were not read"; exit 1; }
missing=$(grep -vxF -f "$root/tests/xp/xp_sp2_exports.txt" <<<"$imports")
[ -z "$missing" ] || { echo "FAIL: the installer imports what Windows XP SP2 does not export: $missing"; exit 1; }
# Its icon is the programs' own: the same images as the build's .ico, which
# makensis stores in another order.
ico=$(dirname "$window")/krelvashimon.ico
ico_images=$(for ((i = 0; i < $(od -An -tu2 -j4 -N2 "$ico"); i++)); do
  tail -c +$(($(od -An -tu4 -j$((6 + 16 * i + 12)) -N4 "$ico") + 1)) "$ico" |
    head -c $(($(od -An -tu4 -j$((6 + 16 * i + 8)) -N4 "$ico"))) | sha256sum
done | sort)
installer_images=$(wrestool -l --type=3 "$installer" | grep -oE -- '--name=[^ ]+' | while read -r name; do
  wrestool -x -R --type=3 "$name" "$installer" | sha256sum
done | sort)
[ -n "$ico_images" ] && [ "$installer_images" = "$ico_images" ] ||
  { echo "FAIL: the installer's icon images are not those of $ico"; exit 1; }
echo "summary: ok: $installer, $size bytes, 32-bit, starts with the user's rights, imports within Windows XP SP2," \
  "the programs' icon"
echo "summary: ok: $archive holds the 32-bit DLL, host program and settings window, ${#languages[@]} language files, krelvashimon.ini and README.txt"
