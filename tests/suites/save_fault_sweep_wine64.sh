#!/bin/bash
# The save fault sweep's Windows program under wine64, in a Wine prefix of
# its own; it prints its summary line and a line for each run that kept
# neither the old file nor the new one.
#
#   save_fault_sweep_wine64.sh SAVE_FAULT_SWEEP.exe
set -u
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/wine.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
cp "$1" "$work/save_fault_sweep.exe"
wine_prefix "$work/prefix" persistent
cd "$work"
"$WINE64" ./save_fault_sweep.exe "Windows build under wine64" >"$work/stdout" 2>"$work/stderr"; status=$?
tr -d '\r' <"$work/stdout"
if [ $status -ne 0 ]; then sed 's/^/wine: /' "$work/stderr" | tail -20; fi
exit $status
