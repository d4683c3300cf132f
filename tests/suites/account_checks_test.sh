#!/bin/bash
# The installer's decisions about the account it runs under, for accounts
# that Wine cannot run as, through the installer's own code (its
# accounts.nsh, built around a command line by account_checks.nsi) under
# wine64: which SIDs are service accounts, whose silent install is for
# every user; and which temporary folders a service account's run refuses
# before NSIS unpacks a plug-in there.
#
#   account_checks_test.sh ACCOUNT_CHECKS.exe
set -u
source "$(dirname "$0")/../lib.sh"
work=$(mktemp -d)
trap 'end_programs; rm -rf "$work"' EXIT
start_programs --wine64 "$work" persistent
cp "$1" "$work/account_checks.exe"
cd "$work" || exit 1

# decided WANT ARGUMENTS...: the exit status, 1 yes or 0 no.
decided() {
  local want=$1; shift
  "$wine" account_checks.exe "$@" >/dev/null 2>&1; local status=$?
  [ $status -eq "$want" ] || fail "exit status $status, want $want"
}

while IFS='|' read -r want sid account; do
  decided "$want" sid "$sid"
  report "$sid ($account): a service account $( [ "$want" = 1 ] && echo yes || echo no)"
done <<'SIDS'
1|S-1-5-18|SYSTEM
1|S-1-5-19|LOCAL SERVICE
1|S-1-5-20|NETWORK SERVICE
0|S-1-5-32-544|Administrators
0|S-1-5-21-1004336348-1177238915-682003330-1001|a user
0|S-1-5-11|Authenticated Users
0|S-1-5-21|a SID one part short of a user's
SIDS

system='C:\Windows\system32\config\systemprofile'
local_service='C:\Windows\ServiceProfiles\LocalService'
while IFS='|' read -r want profile temp why; do
  decided "$want" temporary_folder "$profile|$temp|C:\\Windows"
  report "profile $profile, TEMP $temp: $( [ "$want" = 1 ] && echo refused || echo taken) ($why)"
done <<ROWS
0|$system|C:\\Windows\\Temp|the Windows folder's Temp
0|$system|C:\\WINDOWS\\TEMP|the same in capitals
0|$system|C:\\Windows\\Temp\\nsi1.tmp|inside the Windows folder's Temp
0|$system|$system\\AppData\\Local\\Temp|the account's own profile
0|$local_service|$local_service\\AppData\\Local\\Temp|LOCAL SERVICE's own profile
1|$system|$system\\AppData\\Local\\Temp\\Low|a Low folder in the profile
1|$system|C:\\Windows\\Temp\\Low|a Low folder in the Windows folder's Temp
1|$system|C:\\Users\\alice\\AppData\\Local\\Temp|a user's folder
1|$system|C:\\Temp|a folder at a drive's root
1|$system|C:\\Windows\\TempFiles|a name that only begins like Temp
1|$system|${system}2\\Temp|a profile name that only begins like the account's
0|C:\\Users\\alice|C:\\Users\\alice\\AppData\\Local\\Temp\\Low|not a service account: NSIS's own choice stands
ROWS

decided 3 temperature
report "a command line it cannot take: exit status 3"
echo "summary: account checks ($label): $passed of $rows rows as expected"
[ "$passed" -eq "$rows" ]
