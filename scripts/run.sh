#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
# With --demo first: also builds vorkand-demo, lays a program folder of
# generated data out in build/demo-program when it is absent, and starts the
# program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ "${1:-}" == "--demo" ]]; then
    shift
    cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORKAND_BENCH=OFF
    cmake --build build/demo --target vorkand vorkand-demo
    if [[ ! -d build/demo-program ]]; then
        build/demo/tests/vorkand-demo --program build/demo-program || { rm -rf build/demo-program; exit 1; }
    fi
    exec build/demo/vorkand --program-folder build/demo-program "$@"
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORKAND_TESTS=OFF -DVORKAND_BENCH=OFF
cmake --build build/release --target vorkand
exec build/release/vorkand "$@"
