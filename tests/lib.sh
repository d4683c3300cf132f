# Shared by the shell suites: where the source tree is, a problem said and
# counted against the row under way, a row reported, and how the programs
# under test start. Each suite begins with
#   source "$(dirname "$0")/../lib.sh"
# and keeps to this tree's layout, in a checkout or in the 32-bit run's copy.

# The top of the source tree (or of the copy that the 32-bit run takes).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

rows=0 passed=0
# The problems of the row under way; report ends the row and empties it.
problems=()
# Files that a failed row shows, each line cut at 200 columns (the words of
# the program under test).
row_output=()

# fail MESSAGE: says a problem at once and counts it against the row under way.
fail() { echo "FAIL: $*"; problems+=("$*"); }

# stop MESSAGE: fails and ends the suite.
stop() { fail "$@"; exit 1; }

# report NAME: ends a row: "ok   NAME", or "FAIL NAME" and row_output when
# a problem was said since the last report. False for a failed row.
report() {
  rows=$((rows + 1))
  local failed=${#problems[@]}
  problems=()
  if [ "$failed" -eq 0 ]; then
    passed=$((passed + 1)); echo "ok   $1"
    return 0
  fi
  echo "FAIL $1"
  if [ ${#row_output[@]} -gt 0 ]; then
    echo "     output:"; cut -c1-200 "${row_output[@]}" 2>/dev/null | sed 's/^/       /'
  fi
  return 1
}

# start_programs MODE WORK [persistent]: how the suite starts the programs
# it tests, as its first argument says:
#   --wine64  the Windows build under wine64, in a Wine prefix of the run's
#             own in WORK/prefix (persistent: one Wine server for the whole
#             run, for a table of windowless programs)
#   --wine    the Windows build under 32-bit Wine ($WINE, default wine), in
#             the prefix the caller set up (the 32-bit run's)
#   anything else: the native build
# Sets platform (native or windows), wine (the command that starts a
# Windows program) and label (the build, as the summary names it). A suite
# ends with end_programs, which stops the Wine server that wine64 started;
# set it in the exit trap before this, so that an early end stops it too.
own_prefix=""
start_programs() {
  case $1 in
    --wine64)
      source "$root/scripts/wine.sh"
      own_prefix=$2/prefix
      wine_prefix "$own_prefix" "${3:-}"
      platform=windows wine=$WINE64 label="Windows build under wine64" ;;
    --wine)
      platform=windows wine=${WINE:-wine}
      label="Windows build under $("$wine" --version 2>/dev/null)" ;;
    *) platform=native wine="" label="native build" ;;
  esac
}
end_programs() { [ -z "$own_prefix" ] || wine_stop; }
