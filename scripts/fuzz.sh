#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, the whole core instrumented for coverage:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a tests/fuzz/*_fuzz.cpp or tests/fuzz/ui/*_fuzz.cpp stem
# (result_fuzz, battle_fuzz, media_fuzz, ...).
# The growing corpus lives in build/fuzz/corpus/TARGET, seeded from
# tests/fuzz/corpus/TARGET; crashes land in build/fuzz/crashes/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
# libFuzzer's runtime comes with clang's compiler-rt package, which the
# normal build does not need.
runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
if [ ! -f "$runtime" ]; then
  echo "libFuzzer's runtime is missing: install clang's compiler-rt package (libclang-rt-14-dev)" >&2
  exit 1
fi
build=build/fuzz
# The windows are configured (tests/fuzz/ui needs the platform layer) but
# only the target asked for is built; a folder configured without them, as
# this script once did, is configured again.
if [ ! -f "$build/CMakeCache.txt" ] || grep -q '^VORKAND_GUI:BOOL=OFF' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORKAND_LIBFUZZER=ON -DVORKAND_SANITIZE=ON -DVORKAND_GUI=ON -DVORKAND_BENCH=OFF
fi
cmake --build "$build" --target "$target" -j"${FUZZ_BUILD_JOBS:-4}"
corpus=$build/corpus/$target crashes=$build/crashes/$target
mkdir -p "$corpus" "$crashes"
seeds=()
[ -d "tests/fuzz/corpus/$target" ] && seeds=("tests/fuzz/corpus/$target")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/tests/$target" -max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 \
  "$@" "$corpus" "${seeds[@]}"
