#!/usr/bin/env bash
# Compiles every header of the project on its own (clang++ -fsyntax-only, a
# few at once), with the warnings of the build made errors; the work is done
# by check-headers.py, which says how.
# Usage: scripts/check-headers.sh [jobs]; CXX_CHECK names another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/check-headers.py "$@"
