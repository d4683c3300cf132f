#!/bin/bash
# Builds the release archive and checks that it holds exactly the 32-bit
# DLL, host program and settings window that were tested, the sample
# settings file and the user notes.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
dll=$1 host=$2 window=$3
archive=$("$root/scripts/package" | tail -1) || { echo "FAIL: packaging failed"; exit 1; }
listing=$(cmake -E tar tf "$archive" | sort)
want=$(printf '%s\n' krelvashimon-1.31/ krelvashimon-1.31/README.txt krelvashimon-1.31/krelvashimon.dll \
  krelvashimon-1.31/krelvashimon-host.exe krelvashimon-1.31/krelvashimon-settings.exe \
  krelvashimon-1.31/krelvashimon.ini | sort)
[ "$listing" = "$want" ] || { echo "FAIL: archive holds:"; echo "$listing"; exit 1; }
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
(cd "$out" && cmake -E tar xf "$archive")
cmp "$out/krelvashimon-1.31/krelvashimon.dll" "$dll" || { echo "FAIL: packaged DLL differs from $dll"; exit 1; }
cmp "$out/krelvashimon-1.31/krelvashimon-host.exe" "$host" || { echo "FAIL: packaged host program differs from $host"; exit 1; }
cmp "$out/krelvashimon-1.31/krelvashimon-settings.exe" "$window" || { echo "FAIL: packaged settings window differs from $window"; exit 1; }
cmp "$out/krelvashimon-1.31/krelvashimon.ini" "$root/package/krelvashimon.ini" || { echo "FAIL: settings file differs"; exit 1; }
for binary in krelvashimon.dll krelvashimon-host.exe krelvashimon-settings.exe; do
  objdump -f "$out/krelvashimon-1.31/$binary" | grep -q "pei-i386" || { echo "FAIL: packaged $binary is not 32-bit"; exit 1; }
done
for topic in 'krelvashimon-host check' 'krelvashimon-host set' 'krelvashimon-settings.exe' 'VirtualStore'; do
  grep -q "$topic" "$out/krelvashimon-1.31/README.txt" || { echo "FAIL: the user notes do not explain $topic"; exit 1; }
done
echo "ok: $archive holds the 32-bit DLL, host program and settings window, krelvashimon.ini and README.txt"
