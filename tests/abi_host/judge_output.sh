# judge_abi_host_output BITS OUTPUT: passes only when the output is the one
# clean summary line. A failure line, a crash dump from Wine's debugger
# (printed on standard output) or any other line fails the run, as does a
# missing summary.
judge_abi_host_output() {
  local unexpected
  unexpected=$(grep -v "^summary: abi host ($1-bit): [0-9]* checks, 0 failed\$" <<<"$2" || true)
  [ -z "$unexpected" ] || { echo "FAIL: unexpected output:"; head -40 <<<"$unexpected"; return 1; }
  [ "$(grep -c "^summary: abi host ($1-bit): [0-9]* checks, 0 failed\$" <<<"$2")" = 1 ] ||
    { echo "FAIL: no clean $1-bit summary"; return 1; }
}

# judge_overrun_output OUTPUT [vm]: the overrun twin's process stopped at
# the module's fast-fail interrupt before any handler ran, ended with the
# stack-overrun status, and nothing else was printed. With "vm" (the
# emulated VM alone) the line that says the interrupt came as an access
# violation is accepted too.
judge_overrun_output() {
  local start="overrun: 48 bytes into a 16-byte buffer"
  local end="summary: overrun: the process ended at once with status 0xC0000409 (stack buffer overrun)"
  local vm_note="summary: overrun: in the emulated VM the fast fail came as an access violation at the module's int 0x29; accepted there, and ended before any handler ran"
  [ "$1" = "$start"$'\n'"$end" ] && return 0
  [ "${2:-}" = vm ] && [ "$1" = "$start"$'\n'"$vm_note"$'\n'"$end" ] && return 0
  echo "FAIL: the stack overrun did not end its process at once:"; head -20 <<<"$1"; return 1
}
judge_overrun_output_in() { judge_overrun_output "$2" "$1"; }
