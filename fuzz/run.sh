#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first report) in build/fuzz and
# runs each on a copy of its seed corpus.
#
#   fuzz/run.sh [SECONDS]     each target for SECONDS (default 5)
#   fuzz/run.sh --runs N      each target for N inputs
#
# Extra libFuzzer flags can be given in FUZZ_FLAGS (e.g. "-jobs=8 -workers=8"),
# and a choice of targets in FUZZ_TARGETS (default: all five).
# Fails when a target reports anything; the crashing input is kept in
# build/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=5)
case "${1:-}" in
  "") ;;
  --runs)
    [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "usage: fuzz/run.sh [SECONDS] | --runs N" >&2; exit 2; }
    limit=(-runs="$2") ;;
  *)
    [[ "$1" =~ ^[0-9]+$ ]] || { echo "usage: fuzz/run.sh [SECONDS] | --runs N" >&2; exit 2; }
    limit=(-max_total_time="$1") ;;
esac

# clang 14 and its runtime libraries (libFuzzer, the sanitizers).
scripts/deps.sh clang-14 libclang-rt-14-dev cmake ninja-build nlohmann-json3-dev

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build" --target fuzzers

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The profile target writes files: keep them in memory when possible.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

root=$(pwd)
failed=()
for target in ${FUZZ_TARGETS:-profile_fuzz ddx_fuzz lenient_fuzz cp932_fuzz cli_fuzz}; do
  if [ ! -d "$root/fuzz/corpus/$target" ]; then
    echo "unknown fuzz target $target" >&2
    exit 2
  fi
  work="$root/$build/work/$target"  # with -jobs, libFuzzer writes fuzz-<n>.log here
  corpus="$work/corpus"
  artifacts="$root/$build/artifacts/$target"
  rm -rf "$work"
  mkdir -p "$corpus" "$artifacts"
  cp "$root"/fuzz/corpus/"$target"/* "$corpus"/
  log="$work/$target.log"
  echo "== $target (${limit[*]} ${FUZZ_FLAGS:-})"
  # shellcheck disable=SC2086  # FUZZ_FLAGS is a list of flags
  if (cd "$work" && "$root/$build/$target" "${limit[@]}" -max_len=4096 -timeout=30 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} "$corpus" >"$log" 2>&1) &&
     ! grep -q -E '^(==[0-9]+==ERROR|SUMMARY: |\*\*\* check failed)' "$log" "$work"/fuzz-*.log 2>/dev/null; then
    grep -h -E '^Done [0-9]+ runs' "$log" "$work"/fuzz-*.log 2>/dev/null || true
  else
    echo "!! $target reported a problem; see $work/ and $artifacts/" >&2
    grep -h -B2 -A30 -E '^(==[0-9]+==ERROR|\*\*\* check failed)' "$log" "$work"/fuzz-*.log 2>/dev/null \
      | head -n 60 >&2 || tail -n 40 "$log" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "Fuzzing passed."
