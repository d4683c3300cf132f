#!/bin/bash
# Runs the platform-ABI host against the 64-bit DLL under wine64, in a Wine
# prefix of its own and a folder of its own (the settings file lies beside
# the host); then the stack overrun twin, which must end its process.
#
#   run_wine64.sh BUILD_FOLDER
set -u
build=$1
source "$(dirname "$0")/../../scripts/wine.sh"
source "$(dirname "$0")/judge_output.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
mkdir -p "$work/player"
for file in abi_host.exe krelvashimon.dll krelvashimon_probe.dll krelvashimon_overrun.dll; do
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

overrun=$("$WINE64" ./abi_host.exe overrun 2>"$work/stderr" | tr -d '\r'); status=$?
echo "$overrun"
[ $status -eq 0 ] && [ "$overrun" = "overrun: 48 bytes into a 16-byte buffer
overrun: the process ended at once with status 0xC0000409 (stack buffer overrun)" ] ||
  { echo "FAIL: the stack overrun did not end its process at once (exit $status)"; exit 1; }
