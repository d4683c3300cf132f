#!/bin/bash
# The user notes shipped in the release (package/README.txt) and README.md
# tell a user the same things: each key's default, as the shipped sample
# settings file sets it; every limit in the same unit (a number stated in
# characters in one text and in bytes in the other, or in both units in one
# text, fails); the limits that `krelvashimon-host set` enforces, found by
# trying the limit and one more; and the phrases a user needs from both.
# The notes name no script of this repository: their reader is on Windows.
#
#   user_notes_test.sh SOURCE_FOLDER HOST
set -u
source "$(dirname "$0")/../lib.sh"
source_folder=$1 host=$2
readme=$source_folder/README.md notes=$source_folder/package/README.txt sample=$source_folder/package/krelvashimon.ini
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(head -1 "$source_folder/VERSION")
# A text on one line as shipped (the version filled in), blanks squeezed, so
# that a phrase may span lines.
flat() { sed "s/@VERSION@/$version/g" "$1" | tr '\n' ' ' | tr -s ' '; }

# Each key's default: from the sample's [krelvashimon] section, from the
# README's settings table (| `key` | window | `default` | ...) and from the
# notes' "  key=default" lines.
keys=(menu location path root folder show)
sample_default() {
  tr -d '\r' <"$sample" | awk -v key="$1" '/^\[/{inside = ($0 == "[krelvashimon]")}
    inside && index($0, key "=") == 1 {print substr($0, length(key) + 2); exit}'
}
readme_default() { sed -n "s/^| \`$1\` | [^|]* | \`\\([^\`]*\\)\` |.*/\\1/p" "$readme" | head -1; }
notes_default() { sed -n "s/^  $1=\\([^ ]*\\) .*/\\1/p" "$notes" | head -1; }
for key in "${keys[@]}"; do
  want=$(sample_default "$key")
  [ -n "$want" ] || { fail "the sample settings file sets no $key"; continue; }
  [ "$(readme_default "$key")" = "$want" ] || fail "README.md gives $key the default '$(readme_default "$key")', the sample '$want'"
  [ "$(notes_default "$key")" = "$want" ] || fail "the notes give $key the default '$(notes_default "$key")', the sample '$want'"
done

# Every "N bytes" and "N characters" of both texts: one unit per number.
units=$(for text in "$readme" "$notes"; do
          flat "$text" | grep -oE '\b[0-9][0-9,]* (bytes|characters)\b' | sed 's/,//' | sort -u
        done | sort -u)
while read -r number; do
  [ -n "$number" ] || continue
  fail "$number is stated both as $(grep "^$number " <<<"$units" | cut -d' ' -f2 | paste -sd/ | sed 's#/# and as #')"
done < <(cut -d' ' -f1 <<<"$units" | uniq -d)

# The limits that set enforces: LIMIT accepted, LIMIT + 1 refused (ASCII
# text, so a byte and a character are one), and stated so in both texts.
#   key   unit        limit  value's start
limits='menu  bytes       254
        path  characters  1023  C:\'
while read -r key unit limit start; do
  value() { printf '%s%*s' "$start" $(($1 - ${#start})) '' | tr ' ' a; }
  "$host" set "$key=$(value "$limit")" --file "$work/$key.ini" >"$work/out" 2>&1 ||
    fail "set refused a $key of $limit $unit: $(cat "$work/out")"
  "$host" set "$key=$(value $((limit + 1)))" --file "$work/$key.ini" >"$work/out" 2>&1
  [ $? = 1 ] || fail "set did not refuse a $key of $((limit + 1)) $unit: $(cat "$work/out")"
  for text in "$readme" "$notes"; do
    flat "$text" | grep -q "\\b$limit $unit\\b" || fail "$(basename "$text") does not state $limit $unit"
  done
done <<<"$limits"

# What both texts must say (@VERSION@: the VERSION file's).
while read -r phrase; do
  phrase=${phrase//@VERSION@/$version}
  for text in "$readme" "$notes"; do
    flat "$text" | grep -qF -- "$phrase" || fail "$(basename "$text") does not say: $phrase"
  done
done <<'PHRASES'
259 characters
C:\Program Files (x86)\quelmodrin
krelvashimon-@VERSION@-installer.exe /S /D=
krelvashimon-host check
krelvashimon-host set
SHA256SUMS
certutil -hashfile
Configuration Error
VirtualStore
PHRASES

grep -n 'scripts/' "$notes" && fail "the notes name a script of the repository"

[ ${#problems[@]} -eq 0 ] || exit 1
echo "summary: user notes: README.md and package/README.txt agree on every default and limit"
