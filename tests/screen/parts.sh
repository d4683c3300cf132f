# The screen test's parts (tests/screen/take_screens.sh) and the pictures
# each takes, for whoever checks that none is missing.
declare -A pictures_per_part=([explorer]=4 [menu]=1 [menu-steps]=3 [settings]=1 [settings-steps]=4
  [languages]=13 [installer]=8 [scales]=7)
# pictures_of PART...: how many pictures those parts take together.
pictures_of() {
  local part total=0
  for part in "$@"; do
    [ -n "${pictures_per_part[$part]:-}" ] || { echo "no screen part named $part" >&2; return 1; }
    total=$((total + pictures_per_part[$part]))
  done
  echo $total
}
