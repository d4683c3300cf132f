# judge_abi_host_output BITS OUTPUT: passes only when the output is the one
# clean summary line. A failure line, a crash dump from Wine's debugger
# (printed on standard output) or any other line fails the run, as does a
# missing summary.
judge_abi_host_output() {
  local unexpected
  unexpected=$(grep -v "^abi host ($1-bit): [0-9]* checks, 0 failed\$" <<<"$2" || true)
  [ -z "$unexpected" ] || { echo "FAIL: unexpected output:"; head -40 <<<"$unexpected"; return 1; }
  [ "$(grep -c "^abi host ($1-bit): [0-9]* checks, 0 failed\$" <<<"$2")" = 1 ] ||
    { echo "FAIL: no clean $1-bit summary"; return 1; }
}
