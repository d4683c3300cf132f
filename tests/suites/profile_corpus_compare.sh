#!/bin/bash
# Reads the settings corpus key by key, and lists its sections, keys and
# lines, through the native reader and through Wine's profile functions
# (ANSI, and wide through the seam), and reports every disagreement that is
# not a known, deliberate one (listed below with its reason). Under Wine,
# the seam's ANSI values from a copy in a folder that the code page cannot
# name must equal GetPrivateProfileStringA's. Then the native reader's two conversions against
# the platform's own: code page 1252 for every UTF-16 unit, and UTF-8 over a
# broad set of sequences.
set -u
native=$1 windows=$2 corpus=$3 native_code_page=$4 windows_code_page=$5 native_utf8=$6 windows_utf8=$7
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/wine.sh"
for tool in "$windows" "$windows_code_page" "$windows_utf8"; do
  [ -f "$tool" ] || { echo "FAIL: $tool missing (build win64 first)"; exit 1; }
done
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
wine_prefix "$work/prefix" persistent
files=("$corpus"/*.ini)
[ -f "${files[0]}" ] || { echo "FAIL: no settings files (*.ini) in the corpus folder $corpus"; exit 1; }
cp "${files[@]}" "$work/"
mkdir "$work/корпус ♫" && cp "${files[@]}" "$work/корпус ♫/"
cp "$windows" "$work/profile_dump.exe"
(cd "$work" && "$native" *.ini >native.txt) || { echo "FAIL: native reader crashed"; exit 1; }
# A prefix's first program has once given no output at all on a machine's
# very first Wine run; one more try, and Wine's own words if that fails too.
dump_through_wine() { (cd "$work" && "$WINE64" ./profile_dump.exe *.ini 2>wine.err | tr -d '\r' >wine.txt); }
dump_through_wine
if [ ! -s "$work/wine.txt" ]; then
  echo "note: Wine gave no rows at the first try; Wine said: $(tail -3 "$work/wine.err")"
  wine_stop
  dump_through_wine
fi

# Deliberate differences: a grep pattern per entry, "pattern|reason". None at
# present.
known=(
)
total=$(wc -l <"$work/native.txt")
[ "$total" -gt 0 ] && [ "$(wc -l <"$work/wine.txt")" = "$total" ] || {
  echo "FAIL: Wine gave $(wc -l <"$work/wine.txt") rows, native $total; Wine said:"; tail -5 "$work/wine.err"; exit 1; }
diffs=$(paste -d '\n' "$work/native.txt" "$work/wine.txt" | paste - - | awk -F'\t' '$1 != $2')
unexplained=$diffs
for pattern in "${known[@]}"; do unexplained=$(grep -v -- "${pattern%%|*}" <<<"$unexplained" || true); done
agree=$((total - $(grep -c . <<<"$diffs" || true)))
echo "summary: settings corpus: $agree of $total queries agree with Wine's profile functions"
status=0
if [ -n "$unexplained" ]; then
  echo "disagreements (native <TAB> wine):"; echo "$unexplained" | head -40
  status=1
fi
for kind in text lines "text lines" seam; do
  echo "  $kind: $(grep -c " $kind \(of \[\|size\)" "$work/wine.txt") queries"
done
# Each seam row against the value row before it, both from Wine.
seam_rows=$(grep -c ' seam size ' "$work/wine.txt")
ansi_mismatches=$(grep -E ' (value|seam) size ' "$work/wine.txt" | sed 's/ \(value\|seam\) size / size /' | paste - - |
  awk -F'\t' '$1 != $2')
if [ "$seam_rows" -gt 0 ] && [ -z "$ansi_mismatches" ]; then
  echo "summary: ANSI values from a folder the code page cannot name: all $seam_rows equal Wine's GetPrivateProfileStringA"
else
  echo "FAIL: the seam's ANSI values differ from Wine's GetPrivateProfileStringA ($seam_rows rows):"
  echo "$ansi_mismatches" | head -10
  status=1
fi

# same_output NAME NATIVE WINDOWS SUMMARY: the two programs print the same.
same_output() {
  local name=$1 native_tool=$2 windows_tool=$3 summary=$4 lines
  cp "$windows_tool" "$work/$name.exe"
  "$native_tool" >"$work/$name.native.txt" || { echo "FAIL: native $name"; status=1; return; }
  (cd "$work" && "$WINE64" "./$name.exe" 2>/dev/null | tr -d '\r' >"$name.wine.txt")
  lines=$(wc -l <"$work/$name.native.txt")
  if [ "$lines" -gt 0 ] && diff "$work/$name.native.txt" "$work/$name.wine.txt" >"$work/$name.diff"; then
    echo "summary: $summary" | sed "s/N/$lines/"
  else
    echo "FAIL: $name differs from Wine (< native, > wine):"
    head -20 "$work/$name.diff"
    status=1
  fi
}
same_output code_page_dump "$native_code_page" "$windows_code_page" \
  "code page 1252: all N UTF-16 units and bytes convert as Wine's WideCharToMultiByte and MultiByteToWideChar do"
same_output utf8_dump "$native_utf8" "$windows_utf8" \
  "UTF-8: all N byte sequences decode as Wine's MultiByteToWideChar does"
exit $status
