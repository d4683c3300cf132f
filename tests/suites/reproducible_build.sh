#!/bin/bash
# The same sources built in another folder give the same bytes: both DLLs,
# the 32-bit host program, settings window and language files, the release
# archive and the installer. The other build is the clean export of the
# work tree as it stands (clean_build in scripts/lib.sh), in a folder of
# another name and length with a space in it, which scripts/verify-release
# shares; each file is compared byte for byte with this tree's builds
# (scripts/test builds both variants first).
set -u
source "$(dirname "$0")/../lib.sh"
built=("build/win32/krelvashimon.dll" "build/win32/krelvashimon-host.exe" "build/win32/krelvashimon-settings.exe"
       "build/win64/krelvashimon.dll")
source "$root/scripts/lib.sh"
mapfile -t -O ${#built[@]} built < <(language_files | sed 's|^|build/win32/|')
for file in "${built[@]}"; do [ -f "$root/$file" ] || stop "missing $root/$file: build win32 and win64 first"; done
commit=$(work_tree_commit) || stop "cannot record the work tree as a commit"
clean_build "$commit" || stop "the clean build failed"
copy=$CLEAN_TREE
for file in "${built[@]}"; do
  cmp "$root/$file" "$copy/$file" || stop "$file differs when built in $copy"
  echo "same bytes: $file ($(sha256sum <"$root/$file" | cut -c1-16)...)"
done
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
here_line=$("$root/scripts/package" | grep '^SHA-256') || stop "packaging here failed"
there_line=$(KRELVASHIMON_DIST="$elsewhere/dist" "$copy/scripts/package" | grep '^SHA-256') ||
  stop "packaging in $copy failed"
[ "$here_line" = "$there_line" ] || stop "archives differ: [$here_line] here, [$there_line] in $copy"
grep -q 'installer\.exe$' <<<"$here_line" || stop "package printed no installer hash: $here_line"
echo "summary: reproducible: both DLLs, the host program, the settings window, its language files, the archive and the installer ($(paste -sd';' <<<"$here_line"))"
