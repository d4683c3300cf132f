#!/bin/bash
# Every shipped Windows image carries the version details that Explorer's
# Properties > Details shows, read back through the platform's own
# GetFileVersionInfoW and VerQueryValueW (version_dump.exe under wine64,
# which reads 32-bit images too), and compared with the repository's
# VERSION file: the 32-bit DLL, host program, settings window and its
# language files, their 64-bit twins, and the installer.
#
#   version_info_test.sh WIN64_BUILD WIN32_BUILD
set -u
win64=$1 win32=$2
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/wine.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
version=$(head -1 "$root/VERSION")
KRELVASHIMON_DIST="$work/dist" KRELVASHIMON_BUILD="$win32" "$root/scripts/package" >/dev/null ||
  { echo "FAIL: packaging failed"; exit 1; }
mkdir -p "$work/32" "$work/64"
cp "$win32/krelvashimon.dll" "$win32/krelvashimon-host.exe" "$win32/krelvashimon-settings.exe" "$work/32/"
cp "$win64/krelvashimon.dll" "$win64/krelvashimon-host.exe" "$win64/krelvashimon-settings.exe" "$work/64/"
source "$root/scripts/lib.sh"
mapfile -t language_dlls < <(language_files)
for dll in "${language_dlls[@]}"; do cp "$win32/$dll" "$work/32/"; cp "$win64/$dll" "$work/64/"; done
cp "$work/dist/krelvashimon-$version-installer.exe" "$work/32/"
cp "$win64/version_dump.exe" "$work/"
wine_prefix "$work/prefix" persistent

# Every image in one run of version_dump.exe, which names each line's file.
(cd "$work" && "$WINE64" version_dump.exe 32/* 64/* 2>/dev/null | tr -d '\r' >dumped.txt)

# row FILE DESCRIPTION TYPE: TYPE 1 a program, 2 a DLL.
row() {
  local file=$1 description=$2 type=$3 name got want
  name=$(basename "$file")
  got=$(awk -v prefix="$file " 'index($0, prefix) == 1 { print substr($0, length(prefix) + 1) }' "$work/dumped.txt")
  want="fixed: file $version.0.0, product $version.0.0, type $type
Translation: 0409 04B0
CompanyName: the krelvashimon authors
FileDescription: $description
FileVersion: $version.0.0
InternalName: ${name%.*}
LegalCopyright: Copyright (c) the krelvashimon authors. MIT License.
OriginalFilename: $name
ProductName: krelvashimon
ProductVersion: $version.0.0"
  [ "$got" = "$want" ] || fail "its version details differ from what VERSION ($version) says:"
  report "$file" || diff <(echo "$want") <(echo "$got") | sed 's/^/     /'
}
for bits in 32 64; do
  row "$bits/krelvashimon.dll" "krelvashimon: an Explorer command for the quelmodrin player" 2
  row "$bits/krelvashimon-host.exe" "krelvashimon settings check and set command" 1
  row "$bits/krelvashimon-settings.exe" "krelvashimon settings window" 1
  for dll in "${language_dlls[@]}"; do
    row "$bits/${dll#languages/}" "krelvashimon settings window: $(basename "$dll" .dll) texts" 2
  done
done
row "32/krelvashimon-$version-installer.exe" "krelvashimon installer" 1
echo "summary: version details: $passed of $rows files as VERSION ($version) says"
[ "$passed" -eq "$rows" ]
