#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORKAND_TESTS=OFF -DVORKAND_BENCH=OFF
cmake --build build/release --target vorkand
exec build/release/vorkand "$@"
