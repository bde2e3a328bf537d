#!/usr/bin/env bash
# Installs what is missing, checks that every header compiles on its own,
# builds and runs every test: once in a plain build (g++, Release) and once
# with AddressSanitizer and UndefinedBehaviorSanitizer (clang, whose
# sanitized builds are several times quicker to compile).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# The plain build runs twice as many test programs as processors at once:
# several tests wait in real time (a button held down, a sound played to its
# end), and their processor goes to the others meanwhile; every wait of a
# test has a deadline meant for a loaded machine. The sanitizer build's tests
# run one a processor: theirs spend much of their time in the system's
# memory work, which more at once only slows.
test_jobs=$((jobs * 2))
export QT_QPA_PLATFORM=offscreen

# Says how long each stage took, so that a slow stage shows in the log.
stage_start=$SECONDS
stage_done() {
  echo "test.sh: $1 took $((SECONDS - stage_start)) s (the whole run so far: $SECONDS s)"
  stage_start=$SECONDS
}

# Builds a configured folder. The test programs are compiled in unity batches
# (CMakeLists.txt): should two test files of one batch declare the same
# file-local name, the batch fails to compile. The build then says so and is
# done again without batches: a clash costs time, never a run, and is mended
# by renaming one of the two names.
build() {
  if ! cmake --build "$1" -j"$jobs"; then
    echo "test.sh: the unity build of $1 failed; rebuilding without unity batches" \
      "(a name clash between test files of one program is fixed by renaming)" >&2
    cmake -DVORKAND_UNITY=OFF "$1"
    cmake --build "$1" -j"$jobs"
  fi
}

# Every header compiles on its own, as a build without unity batches needs
# (the fallback below, and ccache builds): checked first, in about 8 minutes
# of processor time (system headers that several headers share are read once
# into precompiled headers).
bash scripts/check-headers.sh "$jobs"
stage_done "the header check"

# The plain build reads the sources through a path below a folder named "ui",
# so that a configure that depended on where the clone lies would fail here.
mkdir -p build/ui
ln -sfn ../.. build/ui/vorkand
# It is the Release build of scripts/run.sh (-O3, and whatever else the
# CMakeLists give Release), so that a warning of the program's own build
# fails here; line tables are all the debug information a failure's
# backtrace needs.
cmake -S build/ui/vorkand -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -g1 -DNDEBUG" -DVORKAND_WERROR=ON
build build/test
stage_done "the plain build"
ctest --test-dir build/test --output-on-failure -j"$test_jobs" --timeout 300
stage_done "the plain build's tests"

cmake -S . -B build/test-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVORKAND_SANITIZE=ON -DVORKAND_BENCH=OFF -DVORKAND_WERROR=ON
build build/test-asan
stage_done "the sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test-asan --output-on-failure -j"$jobs" --timeout 600
stage_done "the sanitizer build's tests"
