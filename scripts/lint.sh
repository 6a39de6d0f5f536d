#!/usr/bin/env bash
# Lint: clang-format over every tracked C++ file, then clang-tidy (checks in
# .clang-tidy) over the program's own sources, not its tests, fuzz targets or
# benchmarks, with a configured build's compile_commands.json. The sources
# only the Windows build compiles are checked with that build's commands (the
# one the Linux build makes in <build dir>/win32 when mingw-w64 is
# installed), for the mingw-w64 target. A file that is not formatted or any
# clang-tidy warning fails.
# Usage: scripts/lint.sh [build dir]    (default: build/default)
# LINT_JOBS sets how many clang-tidy processes run at once (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
jobs=${LINT_JOBS:-$(nproc)}

# The first of the given names that is installed.
tool() {
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      echo "$name"
      return
    fi
  done
  echo "lint: none of $* is installed (scripts/deps.sh installs them)" >&2
  exit 1
}
clang_format=$(tool clang-format clang-format-14)
clang_tidy=$(tool clang-tidy clang-tidy-14)

if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: no $build/compile_commands.json: configure that build first" >&2
  exit 1
fi

# The build's precompiled headers are GCC's, which clang cannot read:
# clang-tidy gets the compile commands without them (each source includes
# what it uses).
tidy_db=$(mktemp -d)
trap 'rm -rf "$tidy_db"' EXIT
sed -E -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
  "$build/compile_commands.json" >"$tidy_db/compile_commands.json"

status=0

echo "lint: clang-format"
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run --Werror; then
  status=1
fi

echo "lint: clang-tidy"
# The Windows build's own sources, and the build tool it runs on the host.
windows_only='^(platform/win32/|app/src/main_win32\.cpp$)'
host_tools='^platform/win32/tools/'
mapfile -t sources < <(
  git ls-files -- 'text/*.cpp' 'calc/*.cpp' 'cli/*.cpp' 'platform/*.cpp' 'settings/*.cpp' 'ui/*.cpp' 'app/*.cpp' |
    grep -Ev '(^|/)(tests|fuzz|bench)/' | grep -Ev "$windows_only")
# clang-tidy tells on stderr how many warnings it hid in headers outside the
# project; only its findings matter here.
if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$jobs" "$clang_tidy" -p "$tidy_db" --quiet --warnings-as-errors='*' \
      2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  status=1
fi

mapfile -t tools < <(git ls-files -- 'platform/win32/tools/*.cpp')
if [ ${#tools[@]} -gt 0 ] &&
    ! "$clang_tidy" --quiet --warnings-as-errors='*' "${tools[@]}" -- -std=c++20 \
      2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  status=1
fi

mapfile -t windows_sources < <(
  git ls-files -- 'platform/win32/*.cpp' 'app/src/main_win32.cpp' |
    grep -Ev '(^|/)tests/' | grep -Ev "$host_tools")
if [ -f "$build/win32/compile_commands.json" ]; then
  echo "lint: clang-tidy (Windows build)"
  # Clang knows the mingw-w64 target and its headers, but not where
  # Debian's g++-mingw-w64 keeps its C++ library headers: those directories
  # from the cross compiler itself.
  mingw_args=(--extra-arg=--target=x86_64-w64-mingw32)
  while read -r dir; do
    mingw_args+=("--extra-arg=-isystem$dir")
  done < <(echo | x86_64-w64-mingw32-g++-posix -xc++ -std=c++20 -E -v - 2>&1 |
    sed -n '/^#include <...> search starts here:/,/^End of search list\./p' |
    sed 's/^ *//' | grep '/include/c++')
  if ! printf '%s\0' "${windows_sources[@]}" |
      xargs -0 -n 1 -P "$jobs" "$clang_tidy" -p "$build/win32" --quiet --warnings-as-errors='*' \
        "${mingw_args[@]}" \
        2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
    status=1
  fi
else
  echo "lint: no $build/win32 (the Windows build, with mingw-w64): its sources are not checked by clang-tidy" >&2
fi

if [ "$status" -ne 0 ]; then
  echo "lint: failed" >&2
else
  echo "lint: clean"
fi
exit "$status"
