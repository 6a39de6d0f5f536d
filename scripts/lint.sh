#!/usr/bin/env bash
# Lint: clang-format over every tracked C++ file, then clang-tidy (checks in
# .clang-tidy) over the program's own sources, not its tests, fuzz targets or
# benchmarks, with a configured build's compile_commands.json. A file that is
# not formatted or any clang-tidy warning fails.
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

status=0

echo "lint: clang-format"
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run --Werror; then
  status=1
fi

echo "lint: clang-tidy"
mapfile -t sources < <(
  git ls-files -- 'text/*.cpp' 'calc/*.cpp' 'cli/*.cpp' 'platform/*.cpp' 'settings/*.cpp' 'ui/*.cpp' 'app/*.cpp' |
    grep -Ev '(^|/)(tests|fuzz|bench)/')
# clang-tidy tells on stderr how many warnings it hid in headers outside the
# project; only its findings matter here.
if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$jobs" "$clang_tidy" -p "$build" --quiet --warnings-as-errors='*' \
      2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  status=1
fi

if [ "$status" -ne 0 ]; then
  echo "lint: failed" >&2
else
  echo "lint: clean"
fi
exit "$status"
