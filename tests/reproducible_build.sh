#!/bin/bash
# The same sources built in another folder give the same bytes: both DLLs,
# the 32-bit host program, settings window and language files, the release
# archive and the installer. The sources are copied to a folder of another name and length,
# with a space in it, built there, and compared byte for byte with this
# tree's builds (scripts/test builds both variants first).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
built=("build/win32/krelvashimon.dll" "build/win32/krelvashimon-host.exe" "build/win32/krelvashimon-settings.exe"
       "build/win64/krelvashimon.dll")
source "$root/scripts/lib.sh"
mapfile -t -O ${#built[@]} built < <(language_files | sed 's|^|build/win32/|')
for file in "${built[@]}"; do [ -f "$root/$file" ] || fail "missing $root/$file: build win32 and win64 first"; done
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
copy="$elsewhere/a folder of another name/krelvashimon"
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$copy" -xf - ||
  fail "cannot copy the sources"
source "$copy/scripts/lib.sh"
{ build_windows win32 krelvashimon krelvashimon-host krelvashimon-settings language_dlls && build_windows win64 krelvashimon; } >"$elsewhere/build.log" 2>&1 ||
  { tail -20 "$elsewhere/build.log"; fail "the build in $copy failed"; }
for file in "${built[@]}"; do
  cmp "$root/$file" "$copy/$file" || fail "$file differs when built in $copy"
  echo "same bytes: $file ($(sha256sum <"$root/$file" | cut -c1-16)...)"
done
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
here_line=$("$root/scripts/package" | grep '^SHA-256') || fail "packaging here failed"
there_line=$("$copy/scripts/package" | grep '^SHA-256') || fail "packaging in $copy failed"
[ "$here_line" = "$there_line" ] || fail "archives differ: [$here_line] here, [$there_line] in $copy"
grep -q 'installer\.exe$' <<<"$here_line" || fail "package printed no installer hash: $here_line"
echo "reproducible: both DLLs, the host program, the settings window, its language files, the archive and the installer ($(paste -sd';' <<<"$here_line"))"
