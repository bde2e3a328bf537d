#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
# While the user has no program folder of their own (none given with
# --program-folder, none in VORKAND_PROGRAM_FOLDER, the standard one absent
# or without pictures) it also builds vorkand-demo, lays out the demo folder
# build/demo-program when it is absent and starts on that; with --demo first
# it does so always (scripts/start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ ${1:-} == --demo ]] || ! bash scripts/start.sh --has-own-folder "$@"; then
    cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORKAND_BENCH=OFF
    cmake --build build/demo --target vorkand vorkand-demo
    exec bash scripts/start.sh build/demo "$@"
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORKAND_TESTS=OFF -DVORKAND_BENCH=OFF
cmake --build build/release --target vorkand
exec bash scripts/start.sh build/release "$@"
