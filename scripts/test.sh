#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in a plain
# build (g++, Release) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, whose sanitized builds are several times
# quicker to compile); meanwhile, in the processor time they leave, it checks
# that every header compiles on its own.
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

# A stage that runs beside the others only when they leave a processor
# idle (a test waiting in real time, a build's last link): it is scheduled
# below every other process (SCHED_IDLE), so the stages in front keep their
# pace and the run is shorter. Its output goes to build/<name>.log, shown
# when the stage is waited for.
declare -A background_pid background_start
in_idle_time() {
  local name=$1
  shift
  background_start[$name]=$SECONDS
  (
    chrt --idle -p 0 "$BASHPID" >/dev/null
    "$@"
  ) >"build/$name.log" 2>&1 &
  background_pid[$name]=$!
}
# Waits for a background stage and shows its output; fails the run when it failed.
wait_for() {
  local name=$1 status=0
  wait "${background_pid[$name]}" || status=$?
  unset "background_pid[$name]"
  cat "build/$name.log"
  echo "test.sh: $name ran $((SECONDS - ${background_start[$name]})) s in the time the other stages left" \
    "(the whole run so far: $SECONDS s)"
  if ((status != 0)); then
    echo "test.sh: $name failed" >&2
    exit "$status"
  fi
  stage_start=$SECONDS
}

# A background stage that has ended is waited for at once, so that a
# failure stops the run early.
wait_if_ended() {
  if [[ -n ${background_pid[$1]:-} ]] && ! kill -0 "${background_pid[$1]}" 2>/dev/null; then wait_for "$1"; fi
}

# On any end of the run, a background stage still running ends with it, its
# compilers too.
stop_tree() {
  local child
  for child in $(pgrep -P "$1" || true); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
stop_background() {
  local pid
  for pid in "${background_pid[@]}"; do stop_tree "$pid"; done
}
trap stop_background EXIT

mkdir -p build
# Every header compiles on its own, as a build without unity batches needs
# (the fallback below, and ccache builds): about 3 minutes of processor time
# (system headers that several headers share are read once into precompiled
# headers), in whatever time the other stages leave.
in_idle_time header-check bash scripts/check-headers.sh "$jobs"

# The plain build reads the sources through a path below a folder named "ui",
# so that a configure that depended on where the clone lies would fail here.
mkdir -p build/ui
ln -sfn ../.. build/ui/vorkand
# It is the Release build of scripts/run.sh (-O3, and whatever else the
# CMakeLists give Release), so that a warning of the program's own build
# fails here; line tables are all the debug information a failure's
# backtrace needs. The fuzz targets' replays are left to the sanitizer build,
# whose checks they are for, and so are the benchmarks, which no test runs:
# there they are only built.
cmake -S build/ui/vorkand -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -g1 -DNDEBUG" -DVORKAND_WERROR=ON -DVORKAND_BENCH=OFF -DVORKAND_FUZZ_REPLAYS=OFF
build build/test
stage_done "the plain build"

ctest --test-dir build/test --output-on-failure -j"$test_jobs" --timeout 300
stage_done "the plain build's tests"
wait_if_ended header-check

cmake -S . -B build/test-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVORKAND_SANITIZE=ON -DVORKAND_BENCH=ON -DVORKAND_WERROR=ON
build build/test-asan
stage_done "the sanitizer build"
wait_if_ended header-check

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test-asan --output-on-failure -j"$jobs" --timeout 600
stage_done "the sanitizer build's tests"
[[ -z ${background_pid[header-check]:-} ]] || wait_for header-check
