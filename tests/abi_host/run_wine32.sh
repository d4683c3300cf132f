#!/bin/bash
# The 32-bit cases under 32-bit Wine, all in one run (one boot when the VM
# is needed): the platform-ABI host against the 32-bit DLL, the stack
# overrun twin, the XP twins with the stand-in for XP's msvcrt.dll in every
# mode of the host, the table of exception paths through the module's own
# frame handler and msvcrt's, the shipped host program's settings check and
# writer against their tables of settings files, the writer's 32-bit twin
# with each of its file-system calls failing in turn, the settings window's
# elevated save against what it must refuse, the installer's silent
# install and uninstall, the same installer through WoW64 in a 64-bit
# prefix of its own, and the pictures of what a person sees (saved in
# build/screens as 32-bit-*.png). Each step reports its own exit status and
# seconds and is judged on its own; a step that is missing from the output
# fails the run.
#
# Which rows run directly and which in the VM: doc/testing.md.
#
#   run_wine32.sh BUILD_FOLDER [STEP...]
#
# With STEP names, only those steps run and are judged; without, all of
# them. The selection travels inside the payload (its file "steps"), so it
# holds in the VM as it does directly.
set -u
# The steps' names, in order, from the step lines of run.sh below.
mapfile -t all_steps < <(sed -n 's/^ *step \([a-z0-9_]*\) .*/\1/p' "${BASH_SOURCE[0]}")
usage() {
  echo "usage: $0 BUILD_FOLDER [STEP...]" >&2
  echo "steps: ${all_steps[*]}" >&2
  exit 2
}
[ $# -ge 1 ] || usage
build=$1; shift
selected=("$@")
[ $# -gt 0 ] || selected=("${all_steps[@]}")
for name in "${selected[@]}"; do
  [[ " ${all_steps[*]} " == *" $name "* ]] || { echo "$0: no step $name" >&2; usage; }
done
chosen() { [[ " ${selected[*]} " == *" $1 "* ]]; }
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/abi_host/judge_output.sh"
payload=$(mktemp -d)
trap 'rm -rf "$payload" "$payload.stdout" "$payload.stderr"' EXIT
need() { [ -f "$1" ] || { echo "FAIL: missing $1"; exit 1; }; cp "$1" "$2"; }
for file in abi_host.exe krelvashimon.dll krelvashimon_probe.dll krelvashimon_overrun.dll krelvashimon-host.exe \
  shell_open_check.exe profile_dump.exe hold_file.exe window_text.exe run_command_line.exe krelvashimon-settings.exe \
  save_fault_sweep.exe; do
  need "$build/$file" "$payload/"
done
mkdir -p "$payload/xp" "$payload/tests/suites" "$payload/tests/screen" "$payload/package" "$payload/exception_paths"
for file in exception_paths.exe exception_paths_msvcrt.exe; do need "$build/$file" "$payload/exception_paths/"; done
cp "$root/tests/exception_paths/compare.sh" "$payload/exception_paths/"
need "$build/abi_host.exe" "$payload/xp/"
for file in krelvashimon.dll krelvashimon_probe.dll msvcrt_xp.dll; do need "$build/xp/$file" "$payload/xp/"; done
cp "$root/tests/lib.sh" "$payload/tests/"
cp "$root/tests/suites/settings_check_test.sh" "$root/tests/suites/settings_writer_test.sh" \
  "$root/tests/suites/elevated_save_test.sh" "$root/tests/suites/installer_test.sh" "$payload/tests/suites/"
cp "$root/tests/screen/take_screens.sh" "$payload/tests/screen/"
cp "$root/package/krelvashimon.ini" "$payload/package/"
cp "$root/VERSION" "$payload/"
mkdir -p "$payload/scripts"; cp "$root/scripts/wine.sh" "$payload/scripts/"
printf '%s\n' "${selected[@]}" >"$payload/steps"
# The installer's step and the screen test's installer pages need the release.
if chosen installer || chosen installer_wow64 || chosen screens; then
  KRELVASHIMON_DIST="$payload" KRELVASHIMON_BUILD="$build" "$root/scripts/package" >/dev/null ||
    { echo "FAIL: cannot build the installer"; exit 1; }
fi
cat >"$payload/run.sh" <<'SCRIPT'
# The release's installer, named by the version the payload carries.
version=$(head -1 VERSION)
installer=krelvashimon-$version-installer.exe
# step NAME COMMAND...: runs the command when NAME is among the chosen steps.
step() {
  local name=$1 start=$SECONDS; shift
  grep -qx "$name" steps || return 0
  echo "== step $name"; "$@"
  local status=$?
  echo "== end $name: exit $status ($((SECONDS - start)) s)"
}
# In the emulated VM the rows that only repeat the 64-bit twins' are left to
# them (doc/testing.md): the tables run their rows marked as telling a
# 32-bit build apart, the other steps their first row.
once=${KRELVASHIMON_IN_EMULATED_VM:+once}
marked=${KRELVASHIMON_IN_EMULATED_VM:+32-bit}
# Handed back with the pictures, so that the judging below knows where the
# steps ran.
[ -z "${KRELVASHIMON_IN_EMULATED_VM:-}" ] || { mkdir -p outbox && : >outbox/in_emulated_vm; }
# The 32-bit installer on 64-bit Windows: wine64 in a 64-bit prefix of its
# own, which runs it through WoW64. Not in the emulated VM, where making
# that prefix takes some 11 minutes and overfills the guest's disk.
installer_wow64() {
  if [ -n "${KRELVASHIMON_IN_EMULATED_VM:-}" ]; then
    echo "summary: installer (shipped 32-bit installer through WoW64): not run in the emulated VM, where a 64-bit Wine prefix takes some 11 minutes to make and overfills the guest's disk"
    return 0
  fi
  bash tests/suites/installer_test.sh --wow64 "$installer" krelvashimon.dll abi_host.exe hold_file.exe \
    run_command_line.exe "shipped 32-bit installer through WoW64 under $(wine --version)"
}
# One Wine server for the whole run, rather than one started anew whenever
# the last program of a step has ended.
wineserver -p
# Wine names each import it cannot bind; an XP twin must need none.
xp() { (cd xp && WINEDEBUG=warn+module wine abi_host.exe "$@" 2>module.log; status=$?
        grep 'No implementation' module.log; exit $status); }
# The writer's fault sweep is a test program of ours, not a shipped one:
# in the emulated VM it is left to its 64-bit twin, which builds the same
# save from the same sources and runs every injection point.
save_fault_sweep() {
  if [ -n "${KRELVASHIMON_IN_EMULATED_VM:-}" ]; then
    echo "summary: save fault sweep (32-bit build): not run in the emulated VM; save_fault_sweep_under_wine64 runs every injection point"
    return 0
  fi
  wine save_fault_sweep.exe "32-bit build under $(wine --version)"
}
# The settings tables and the writer's fault sweep. In the emulated VM they
# run beside the other steps, on the guest's second processor: there the
# tables run only their marked rows, none of which restarts the Wine server
# that the other steps share.
tables() {
  step settings_check env SETTINGS_CHECK_ROWS=${marked:-all} bash tests/suites/settings_check_test.sh --wine krelvashimon-host.exe \
    "shipped 32-bit program under $(wine --version)"
  step settings_writer env SETTINGS_WRITER_ROWS=${marked:-all} bash tests/suites/settings_writer_test.sh --wine krelvashimon-host.exe profile_dump.exe hold_file.exe \
    "shipped 32-bit program under $(wine --version)"
  step save_fault_sweep save_fault_sweep
}
if [ -n "${KRELVASHIMON_IN_EMULATED_VM:-}" ]; then
  tables >tables.out 2>tables.err &
  tables_job=$!
fi
step abi_host wine abi_host.exe
step overrun wine abi_host.exe overrun ${KRELVASHIMON_IN_EMULATED_VM:+--in-emulated-vm}
step shell_open wine shell_open_check.exe
step xp_checks xp
step xp_menu xp menu
step xp_run xp run
step exception_paths bash exception_paths/compare.sh exception_paths
[ -n "${KRELVASHIMON_IN_EMULATED_VM:-}" ] || tables
step elevated_save env ELEVATED_SAVE_ROWS=${once:-all} bash tests/suites/elevated_save_test.sh --wine krelvashimon-settings.exe \
  "shipped 32-bit program under $(wine --version)"
step installer env INSTALLER_ROWS=${once:-all} bash tests/suites/installer_test.sh "$installer" \
  krelvashimon.dll abi_host.exe hold_file.exe run_command_line.exe "shipped 32-bit installer under $(wine --version)"
step installer_wow64 installer_wow64
step screens env SCREEN_PARTS=${once:+"menu settings"} bash tests/screen/take_screens.sh 32-bit outbox "$version"
[ -z "${tables_job:-}" ] || { wait "$tables_job"; cat tables.out; cat tables.err >&2; }
SCRIPT
start=$(date +%s)
bash "$root/scripts/win32-run" "$payload" bash run.sh >"$payload.stdout" 2>"$payload.stderr"
status=$?
out=$(tr -d '\r' <"$payload.stdout")
echo "$out"
echo "summary: (32-bit run took $(( $(date +%s) - start ))s)"
[ $status -ne 125 ] || { echo "FAIL: 32-bit Wine could not run"; tail -30 "$payload.stderr"; exit 1; }

# section NAME: the output of one step; exit_of NAME: its exit status.
section() { sed -n "/^== step $1\$/,/^== end $1: exit [0-9]* /p" <<<"$out" | sed '1d;$d'; }
exit_of() { sed -n "s/^== end $1: exit \([0-9]*\) .*\$/\1/p" <<<"$out"; }
failed=0
judge() {  # NAME EXPECTED_EXIT CHECK...: only a chosen step
  local name=$1 want=$2 got; shift 2
  chosen "$name" || return 0
  got=$(exit_of "$name")
  if [ -z "$got" ]; then echo "FAIL: step $name never finished"; failed=1; return; fi
  [ "$got" = "$want" ] || { echo "FAIL: step $name exited $got, want $want"; failed=1; }
  "$@" "$(section "$name")" || { echo "FAIL: step $name"; failed=1; }
}
exactly() { [ "$2" = "$1" ] || { echo "unexpected output:"; head -20 <<<"$2"; return 1; }; }
has_line() { grep -q "$1" <<<"$2" || { echo "no line matching $1"; return 1; }; }
judge abi_host 0 judge_abi_host_output 32
in_vm=; [ -f "$payload/outbox/in_emulated_vm" ] && in_vm=vm
judge overrun 0 judge_overrun_output_in "$in_vm"
judge shell_open 0 has_line '^summary: shell_open: \([0-9]*\) of \1 rows as expected$'
judge xp_checks 0 judge_abi_host_output 32
judge xp_menu 0 exactly "label: Explorer"
judge xp_run 0 exactly "run: requested"
judge exception_paths 0 has_line '^summary: exception paths: \([0-9]*\) of \1 rows as msvcrt'"'"'s __CxxFrameHandler3$'
the_rest="\(; the other [0-9]* rows run on the 64-bit twin under wine64\)\?"
judge settings_check 0 has_line "^summary: settings check (.*): \([0-9]*\) of \1 rows as expected$the_rest\$"
judge settings_writer 0 has_line "^summary: settings writer (.*): \([0-9]*\) of \1 rows as expected$the_rest\$"
if [ "$in_vm" = vm ]; then
  judge save_fault_sweep 0 has_line '^summary: save fault sweep (32-bit build): not run in the emulated VM; '
else
  judge save_fault_sweep 0 has_line '^summary: save fault sweep (32-bit build under .*): \([0-9]*\) injection points, \1 kept the file$'
fi
judge elevated_save 0 has_line '^summary: elevated save (.*): \([0-9]*\) of \1 rows as expected$'
judge installer 0 has_line '^summary: installer (.*): \([0-9]*\) of \1 rows as expected$'
if [ "$in_vm" = vm ]; then
  judge installer_wow64 0 has_line '^summary: installer (.*): not run in the emulated VM, '
else
  judge installer_wow64 0 has_line '^summary: installer (.*): \([0-9]*\) of \1 rows as expected$'
fi
judge screens 0 has_line '^== 32-bit: all screen checks passed$'
if chosen screens; then
  source "$root/tests/screen/parts.sh"
  # In the VM the step takes "menu settings"; directly, every part whose
  # programs the 32-bit folder holds.
  if [ "$in_vm" = vm ]; then pictures=$(pictures_of menu settings)
  else pictures=$(pictures_of explorer menu menu-steps settings settings-steps installer); fi
  bash "$root/tests/screen/save_pictures.sh" "$payload/outbox" "$build/../screens" $pictures || failed=1
fi
echo "summary: 32-bit steps' seconds: $(sed -n 's/^== end \([a-z0-9_]*\): exit [0-9]* (\([0-9]*\) s)$/\1 \2/p' <<<"$out" | paste -sd, | sed 's/,/, /g')"
[ $failed -eq 0 ] || { tail -30 "$payload.stderr"; exit 1; }
