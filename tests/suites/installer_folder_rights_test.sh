#!/bin/bash
# The installer's rule for who may change a folder, judged over owners and
# access lists that Wine cannot put on a folder (another user's, the
# system's, TrustedInstaller's): folder_rights_table.exe, built from the
# installer's own functions, under wine64 in a prefix of its own. It
# writes a line for each case and exits with the number judged wrongly.
#
#   installer_folder_rights_test.sh FOLDER_RIGHTS_TABLE.exe
set -u
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/wine.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
cp "$1" "$work/folder_rights_table.exe"
wine_prefix "$work/prefix"
cd "$work"
"$WINE64" ./folder_rights_table.exe >/dev/null 2>&1; wrong=$?
[ -f folder_rights.log ] || { echo "FAIL: the table wrote no log (exit status $wrong)"; exit 1; }
tr -d '\r' <folder_rights.log
cases=$(grep -c '' folder_rights.log)
echo "installer folder rights: $((cases - wrong)) passed, $wrong failed"
[ "$wrong" -eq 0 ]
