#!/bin/bash
# The shipped programs' first step, the DLL search limited to System32: a
# DLL that lies in the current folder and nowhere else loads by its name
# without the limit, and not with it. Where Windows lacks
# SetDefaultDllDirectories, SetDllDirectoryW(L"") leaves the current folder
# out (Microsoft's documentation of SetDllDirectoryW); Wine 8 keeps
# searching it, so that way is not shown here.
#
#   dll_search_test.sh DLL_SEARCH_CHECK.exe ANY.dll
set -u
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
trap 'end_programs; rm -rf "$work"' EXIT
start_programs --wine64 "$work" persistent
mkdir -p "$work/program" "$work/current"
cp "$1" "$work/program/dll_search_check.exe"
cp "$2" "$work/current/planted.dll"
program=$("$wine" winepath -w "$work/program/dll_search_check.exe" 2>/dev/null | tr -d '\r')

# row NAME WANT_STATUS MODE: the check run from the planted DLL's folder.
row() {
  local status
  (cd "$work/current" && "$wine" "$program" "$3" planted.dll) >/dev/null 2>&1
  status=$?
  [ "$status" = "$2" ] || fail "exit status $status, want $2"
  report "$1"
}
row "without a limit, the DLL in the current folder loads" 0 unlimited
row "limited to System32, it does not load" 1 limited

echo "summary: DLL search ($label): $passed of $rows rows as expected"
[ "$passed" -eq "$rows" ]
