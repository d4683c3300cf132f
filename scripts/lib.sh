# Shared by the scripts: package installation and the three builds.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# The settings window's language files, languages/TAG.dll, one for each
# text of settings_window/languages/ in the tree at $1 (default ROOT).
language_files() {
  local text
  for text in "${1:-$ROOT}"/settings_window/languages/*.txt; do echo "languages/$(basename "$text" .txt).dll"; done
}

# with_version FILE: the text as shipped, VERSION's version where it says
# @VERSION@.
with_version() { sed "s/@VERSION@/$(head -1 "$ROOT/VERSION")/g" "$1"; }

# size_cap NAME: the most bytes the shipped file NAME may have, from
# cmake/size_caps.txt, which CMake reads too.
size_cap() {
  local cap
  cap=$(sed -n "s/^$1=\([0-9][0-9]*\)\$/\1/p" "$ROOT/cmake/size_caps.txt")
  [ -n "$cap" ] || { echo "no cap $1= in $ROOT/cmake/size_caps.txt" >&2; return 1; }
  echo "$cap"
}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs the Debian packages that are not there yet: apt-get update first,
# then only what is missing.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

NATIVE_PACKAGES=(cmake make g++ clang libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev binutils)
# The Windows builds compile with clang for the platform's C++ ABI and link
# with lld-link against import libraries made by llvm-dlltool; the mingw-w64
# compilers are there for their C and libstdc++ headers; the programs' icon
# is drawn by librsvg, cut to 16 colours by ImageMagick and put together by
# icoutils, which the image check reads it with too.
WINDOWS_PACKAGES=(clang lld llvm g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 zip unzip nsis osslsigncode openssl
  python3 librsvg2-bin imagemagick icoutils)
SCREEN_PACKAGES=(xvfb x11-utils xdotool imagemagick fonts-wqy-microhei fonts-wine fonts-symbola)
VM_PACKAGES=(qemu-system-x86 mmdebstrap e2fsprogs dpkg-dev)

# True when this machine's kernel runs 32-bit x86 programs (doc/testing.md):
# a 32-bit static program that only exits is built and started.
kernel_runs_32bit_code() {
  local dir status
  dir=$(mktemp -d)
  printf '%s\n' 'void _start(void) { __asm__ volatile("movl $1, %eax; xorl %ebx, %ebx; int $0x80"); }' >"$dir/exit.c"
  clang --target=i386-linux-gnu -nostdlib -static -fuse-ld=lld "$dir/exit.c" -o "$dir/exit" >/dev/null 2>&1 &&
    "$dir/exit" >/dev/null 2>&1
  status=$?
  rm -rf "$dir"
  return $status
}

# choose_win32_way: whether 32-bit Wine runs directly or in the emulated VM
# (doc/testing.md). Sets WIN32_WAY to direct or vm, from KRELVASHIMON_WIN32
# when it is set, else directly where this kernel runs 32-bit code, and
# WIN32_WAY_REASON to why; fails when KRELVASHIMON_WIN32 names no way.
choose_win32_way() {
  WIN32_WAY=${KRELVASHIMON_WIN32:-} WIN32_WAY_REASON="forced by KRELVASHIMON_WIN32"
  if [ -z "$WIN32_WAY" ]; then
    if kernel_runs_32bit_code; then WIN32_WAY=direct WIN32_WAY_REASON="this kernel runs 32-bit code"
    else WIN32_WAY=vm WIN32_WAY_REASON="this kernel runs no 32-bit code"; fi
  fi
  case $WIN32_WAY in
    direct | vm) ;;
    *) echo "KRELVASHIMON_WIN32 must be direct or vm, not $WIN32_WAY" >&2; return 1 ;;
  esac
}

# True when the 32-bit Wine loader is installed (Debian's wine32:i386).
wine_has_32bit_loader() { dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; }

# Installs 32-bit Wine where it is missing: the i386 architecture, then
# apt-get update, then wine32:i386.
ensure_wine32() {
  wine_has_32bit_loader && return 0
  echo "== installing: wine32:i386"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386
}

build_native() {  # [TARGET...]: only these; everything without
  local targets=(); [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S "$ROOT" -B "$ROOT/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$ROOT/build/native" -j "$JOBS" "${targets[@]}"
}

build_windows() {  # win32 | win64 [TARGET...]: only these; everything without
  local variant=$1 arch targets=(); shift
  [ "$variant" = win32 ] && arch=i686 || arch=x86_64
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S "$ROOT" -B "$ROOT/build/$variant" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/clang-msvc-$arch.cmake" >/dev/null
  cmake --build "$ROOT/build/$variant" -j "$JOBS" "${targets[@]}"
}

# The commit of the work tree as it stands, new files included (ignored ones
# not): HEAD itself when nothing differs from it.
work_tree_commit() {
  local index tree
  index=$(mktemp)
  cp "$(git -C "$ROOT" rev-parse --path-format=absolute --git-path index)" "$index" 2>/dev/null
  tree=$(GIT_INDEX_FILE=$index git -C "$ROOT" add -A && GIT_INDEX_FILE=$index git -C "$ROOT" write-tree)
  rm -f "$index"
  [ -n "$tree" ] || return 1
  if [ "$tree" = "$(git -C "$ROOT" rev-parse 'HEAD^{tree}')" ]; then git -C "$ROOT" rev-parse HEAD
  else
    # Dated as HEAD, so that the same work tree is the same commit.
    local date
    date=$(git -C "$ROOT" log -1 --format=%cI)
    GIT_AUTHOR_DATE=$date GIT_COMMITTER_DATE=$date git -C "$ROOT" -c user.name=krelvashimon \
      -c user.email=build@krelvashimon.invalid commit-tree "$tree" -p HEAD -m "the work tree"
  fi
}

# clean_build COMMIT: a clean export of COMMIT (git archive, so that neither
# uncommitted edits nor a build folder of the work tree take part), with the
# release's 32-bit programs and language files and the 64-bit DLL built in
# it, in a folder whose name holds a space. Sets CLEAN_TREE to that folder.
# The reproducibility check and scripts/verify-release share it, so a commit
# is built once however many of them ask; only the latest commit's is kept,
# and a shared lock, held until the caller exits, keeps it while it is used.
clean_build() {
  local commit=$1 cache=$ROOT/build/clean-build
  CLEAN_TREE="$cache/$commit/clean export"
  mkdir -p "$cache"
  exec {clean_build_lock}>"$cache/lock"
  flock -x "$clean_build_lock"
  if [ ! -f "$CLEAN_TREE/.built" ]; then
    find "$cache" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
    mkdir -p "$CLEAN_TREE" && git -C "$ROOT" archive --format=tar "$commit" | tar -x -C "$CLEAN_TREE" ||
      { echo "FAIL: cannot export $commit" >&2; return 1; }
    (source "$CLEAN_TREE/scripts/lib.sh" &&
       build_windows win32 krelvashimon krelvashimon-host krelvashimon-settings language_dlls &&
       build_windows win64 krelvashimon) >"$cache/$commit/build.log" 2>&1 ||
      { tail -20 "$cache/$commit/build.log" >&2; echo "FAIL: the build of $commit failed" >&2; return 1; }
    touch "$CLEAN_TREE/.built"
  fi
  flock -s "$clean_build_lock"
}
