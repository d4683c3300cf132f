#!/bin/bash
# check_dll.sh IMAGE FORMAT [program|language [LARGEST_BYTES]]: checks a built
# Windows image as the system's loader sees it, from the image's own fields,
# because Wine enforces none of them. A language file (language) holds
# resources alone: a string table and version details, no code, no imports,
# no exports, ASLR and NX, and on 32-bit system version 5.1. Any other
# image:
#  - the machine type; for a DLL exactly one export under its plain name;
#  - imports, from system DLLs only (a program may use the common controls,
#    COM and the security functions too), and on 32-bit only functions that
#    Windows XP SP2 exports
#    (tests/xp/xp_sp2_exports.txt);
#  - for a program, a manifest that runs it as the user who starts it, and
#    a first icon (the one Explorer shows) at 16, 20, 24, 32, 40, 48, 64
#    and 256 pixels: bitmaps below 256, which Windows XP reads, and PNG at
#    256;
#  - at most LARGEST_BYTES when given;
#  - no debug information (the one debug entry allowed is the empty
#    reproducible-build marker), and no name that depends on the folder it
#    was built in;
#  - hardening: relocations with ASLR, NX, the control-flow guard with its
#    check and function table, a stack cookie, no section both writable and
#    executable, none shared; on 32-bit the table of exception handlers,
#    without which the system refuses to unwind through the module; on
#    64-bit high-entropy addresses;
#  - on 32-bit, what Windows XP needs: system version 5.1 and 64 as the
#    header's load-configuration size, the structure's own size covering
#    every field after the handler table.
set -u
image=$1 format=$2 kind=${3:-dll} largest=${4:-}
source "$(dirname "$0")/../lib.sh"
[ -f "$image" ] || stop "no image at $image"
fields=$(llvm-readobj --file-headers --sections --coff-load-config --coff-debug-directory --coff-imports \
  --coff-exports "$image" 2>&1) || stop "$(basename "$image"): llvm-readobj cannot read it: $fields"
# Every check below runs, and each says its own failure; the image fails
# with any of them.
stop_if_any_failed() { [ ${#problems[@]} -eq 0 ] || stop "$(basename "$image") fails the checks above"; }
if [ "$kind" = program ]; then
  resources=$(llvm-readobj --coff-resources "$image" 2>&1)
  grep -q 'Type: MANIFEST (ID 24)' <<<"$resources" || fail "has no manifest"
  grep -aq 'requestedExecutionLevel level="asInvoker"' "$image" || fail "its manifest does not run it asInvoker"
  first_icon=$(wrestool -l --type=14 "$image" 2>/dev/null | head -1 | grep -oE -- '--name=[^ ]+')
  [ -n "$first_icon" ] || fail "has no icon"
  icon=$(mktemp)
  wrestool -x --type=14 "$first_icon" "$image" >"$icon" 2>/dev/null
  # Each image of the icon as SIZE:png or SIZE:bitmap, from its directory
  # entry (a width of 0 is 256) and the first bytes of its data.
  icon_images=
  for ((i = 0; i < $(od -An -tu2 -j4 -N2 "$icon"); i++)); do
    width=$(od -An -tu1 -j$((6 + 16 * i)) -N1 "$icon")
    offset=$(od -An -tu4 -j$((6 + 16 * i + 12)) -N4 "$icon")
    case $(od -An -tx1 -j$((offset)) -N4 "$icon" | tr -d ' ') in
      89504e47) data=png ;;
      28000000) data=bitmap ;;
      *) data=unknown ;;
    esac
    icon_images+="$((width == 0 ? 256 : width)):$data "
  done
  rm -f "$icon"
  want_icon="16:bitmap 20:bitmap 24:bitmap 32:bitmap 40:bitmap 48:bitmap 64:bitmap 256:png "
  [ "$icon_images" = "$want_icon" ] || fail "its first icon holds [$icon_images], want [$want_icon]"
fi
[ -z "$largest" ] || [ "$(stat -c %s "$image")" -le "$largest" ] ||
  fail "$(stat -c %s "$image") bytes, more than $largest"
objdump -f "$image" | grep -q "file format $format" || fail "not $format: $(objdump -f "$image" | grep format)"
field() { awk -v name="$1:" '$1 == name {print $2; exit}' <<<"$fields"; }
number() { local value; value=$(field "$1"); [ -n "$value" ] || fail "no field $1"; echo $((value)); }
has_flag() { grep -q "IMAGE_DLL_CHARACTERISTICS_$1 " <<<"$fields"; }

if [ "$kind" = language ]; then
  grep -q '^Import {' <<<"$fields" && fail "imports functions; a language file holds resources alone"
  grep -q '^Export {' <<<"$fields" && fail "exports functions; a language file holds resources alone"
  grep -q 'IMAGE_SCN_MEM_EXECUTE' <<<"$fields" && fail "holds code; a language file holds resources alone"
  [ "$(number AddressOfEntryPoint)" -eq 0 ] || fail "has an entry point"
  resources=$(llvm-readobj --coff-resources "$image" 2>&1)
  grep -q 'Type: STRINGTABLE (ID 6)' <<<"$resources" || fail "has no string table"
  grep -Eq 'Type: VERSION(INFO)? \(ID 16\)' <<<"$resources" || fail "has no version details"
  grep -q 'Name: \.debug' <<<"$fields" && fail "ships debug sections"
  has_flag DYNAMIC_BASE || fail "no ASLR (DYNAMIC_BASE)"
  has_flag NX_COMPAT || fail "not NX-compatible"
  if [ "$format" = pei-i386 ]; then
    [ "$(number MajorOperatingSystemVersion).$(number MinorOperatingSystemVersion)" = 5.1 ] ||
      fail "asks for Windows $(field MajorOperatingSystemVersion).$(field MinorOperatingSystemVersion), want 5.1"
    [ "$(number MajorSubsystemVersion).$(number MinorSubsystemVersion)" = 5.1 ] ||
      fail "subsystem version $(field MajorSubsystemVersion).$(field MinorSubsystemVersion), want 5.1"
  fi
  stop_if_any_failed
  echo "summary: ok: $format language file $(basename "$image"), no code, no imports," \
    "system $(field MajorOperatingSystemVersion).$(field MinorOperatingSystemVersion), $(stat -c %s "$image") bytes"
  exit 0
fi

if [ "$kind" = dll ]; then
  exports=$(awk '/^Export \{/{on=1} on && $1=="Name:" && NF==2{print $2} $1=="}"{on=0}' <<<"$fields")
  [ "$exports" = quelmodrin_get_interface ] || fail "exports are [$exports], want only quelmodrin_get_interface"
fi

imports=$(awk '/^Import \{/{on=1; next} on && $1=="Name:"{dll=tolower($2)} on && $1=="Symbol:"{print dll, $2} /^\}/{on=0}' <<<"$fields")
[ -n "$imports" ] || fail "imports nothing: the import table was not read"
while read -r dll function; do
  case "$kind $dll" in
    *" kernel32.dll"|*" user32.dll"|*" shell32.dll"|*" msvcrt.dll"|"program comctl32.dll"|"program ole32.dll"|"program advapi32.dll") ;;
    *) fail "imports $dll, which is not among the system DLLs it may use" ;;
  esac
  if [ "$format" = pei-i386 ]; then
    grep -qx "$dll $function" "$root/tests/xp/xp_sp2_exports.txt" ||
      fail "imports $dll $function, which Windows XP SP2 does not export"
  fi
done <<<"$imports"

grep -q 'Name: \.debug' <<<"$fields" && fail "ships debug sections"
grep -q -a '?A0x' "$image" && fail "holds an anonymous namespace's name, which depends on the build folder"
debug_types=$(awk '$1=="Type:"{print $2}' <<<"$fields" | sort -u | tr '\n' ' ')
[ -z "$debug_types" ] || [ "$debug_types" = "Repro " ] || fail "ships debug entries: $debug_types"

has_flag DYNAMIC_BASE || fail "no ASLR (DYNAMIC_BASE)"
[ "$(number BaseRelocationTableSize)" -gt 0 ] || fail "no relocations, so ASLR cannot move it"
has_flag NX_COMPAT || fail "not NX-compatible"
has_flag GUARD_CF || fail "no control-flow guard (GUARD_CF)"
section_flags=$(awk '/^  Section \{/{name=""} $1=="Name:"{name=$2} /IMAGE_SCN_MEM_(WRITE|EXECUTE|SHARED)/{print name, $1}' <<<"$fields")
for name in $(awk '{print $1}' <<<"$section_flags" | sort -u); do
  grep -q "^$name IMAGE_SCN_MEM_SHARED" <<<"$section_flags" && fail "section $name is shared"
  grep -q "^$name IMAGE_SCN_MEM_WRITE" <<<"$section_flags" && grep -q "^$name IMAGE_SCN_MEM_EXECUTE" <<<"$section_flags" &&
    fail "section $name is both writable and executable"
done
[ "$(number SecurityCookie)" -ne 0 ] || fail "no stack cookie in the load configuration"
[ "$(number GuardCFCheckFunction)" -ne 0 ] || fail "no guard check function pointer"
[ "$(number GuardCFFunctionTable)" -ne 0 ] && [ "$(number GuardCFFunctionCount)" -gt 0 ] || fail "no guard function table"
guard_flags=$(number GuardFlags)
[ $((guard_flags & 0x100)) -ne 0 ] && [ $((guard_flags & 0x400)) -ne 0 ] ||
  fail "guard flags $(printf 0x%X "$guard_flags"): not instrumented with a function table"

header_size=$(number LoadConfigTableSize)
own_size=$(number Size)
if [ "$format" = pei-i386 ]; then
  [ "$(number MajorOperatingSystemVersion).$(number MinorOperatingSystemVersion)" = 5.1 ] ||
    fail "asks for Windows $(field MajorOperatingSystemVersion).$(field MinorOperatingSystemVersion), want 5.1"
  [ "$(number MajorSubsystemVersion).$(number MinorSubsystemVersion)" = 5.1 ] ||
    fail "subsystem version $(field MajorSubsystemVersion).$(field MinorSubsystemVersion), want 5.1"
  [ "$header_size" -eq 64 ] || fail "load configuration size $header_size in the header, want 64 for Windows XP"
  [ "$own_size" -ge $((0x5C)) ] || fail "load configuration's own size $own_size does not reach the guard flags"
  grep -q 'IMAGE_DLL_CHARACTERISTICS_NO_SEH' <<<"$fields" && fail "marked as having no exception handlers (NO_SEH)"
  [ "$(number SEHandlerCount)" -gt 0 ] || fail "no table of exception handlers in the load configuration"
else
  has_flag HIGH_ENTROPY_VA || fail "no high-entropy ASLR"
  [ "$own_size" -ge $((0x94)) ] && [ "$header_size" -eq "$own_size" ] ||
    fail "load configuration sizes: $header_size in the header, $own_size its own"
fi
stop_if_any_failed
echo "summary: ok: $format $kind $(basename "$image"), imports: $(awk '{print $1}' <<<"$imports" | sort -u | tr '\n' ' ')" \
  "system $(field MajorOperatingSystemVersion).$(field MinorOperatingSystemVersion)," \
  "load configuration $header_size/$own_size bytes, cookie, $(field SEHandlerCount) handlers," \
  "guard flags $(printf 0x%X "$guard_flags") with $(field GuardCFFunctionCount) functions," \
  "${icon_images:+icon ${icon_images}}$(stat -c %s "$image") bytes"
