#!/bin/bash
# Runs the platform-ABI host against the 64-bit DLL under wine64, in a Wine
# prefix of its own and a folder of its own (the settings file lies beside
# the host); then the stack overrun twin, which must end its process, and
# the seam's shell request with text that does not convert.
#
#   run_wine64.sh BUILD_FOLDER
set -u
build=$1
source "$(dirname "$0")/../../scripts/wine.sh"
source "$(dirname "$0")/judge_output.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
mkdir -p "$work/player"
for file in abi_host.exe krelvashimon.dll krelvashimon_probe.dll krelvashimon_overrun.dll shell_open_check.exe; do
  [ -f "$build/$file" ] || { echo "FAIL: missing $build/$file"; exit 1; }
  cp "$build/$file" "$work/player/"
done
wine_prefix "$work/prefix"
cd "$work/player"
"$WINE64" ./abi_host.exe >"$work/stdout" 2>"$work/stderr"; status=$?
out=$(tr -d '\r' <"$work/stdout")
echo "$out"
if [ $status -ne 0 ]; then sed 's/^/wine: /' "$work/stderr" | tail -20; fi
judge_abi_host_output 64 "$out" || exit 1
[ $status -eq 0 ] || { echo "FAIL: the host exited $status"; exit 1; }

"$WINE64" ./abi_host.exe overrun >"$work/stdout" 2>"$work/stderr"; status=$?
overrun=$(tr -d '\r' <"$work/stdout")
echo "$overrun"
judge_overrun_output "$overrun" || exit 1
[ $status -eq 0 ] || { echo "FAIL: the overrun check exited $status"; exit 1; }

"$WINE64" ./shell_open_check.exe >"$work/stdout" 2>/dev/null; status=$?
tr -d '\r' <"$work/stdout"
[ $status -eq 0 ] || { echo "FAIL: shell_open_check exited $status"; exit 1; }
