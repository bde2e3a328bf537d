#!/usr/bin/env bash
# Compiles every header of the project on its own (clang++ -fsyntax-only, a
# few at once), with the warnings of the build made errors: a header that
# leans on what an earlier include brought along compiles in a unity batch
# but stops a build without batches (-DVORKAND_UNITY=OFF, ccache builds).
# Core headers (src/ outside the windows, tests/support/ outside ui/) are
# compiled without Qt's include paths, so one that reaches for Qt fails too.
# Usage: scripts/check-headers.sh [jobs]; CXX_CHECK names another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
compiler=${CXX_CHECK:-clang++}

# Qt's headers as system headers, as the build takes them (their own warnings
# do not count).
qt_flags=$(pkg-config --cflags Qt6Widgets Qt6Network Qt6Test | sed 's/-I/-isystem /g')
export CHECK_CXX=$compiler
export CHECK_COMMON="-std=c++20 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Wshadow -Wnon-virtual-dtor
  -Woverloaded-virtual -Wold-style-cast -Werror -Isrc -Itests
  -DVORKAND_SOURCE_DIR=\"/vorkand\" -DVORKAND_PATH=\"/vorkand/vorkand\" -DTURNKIT_PATH=\"/vorkand/turnkit\""
export CHECK_QT="-fPIC -DQT_NO_KEYWORDS $qt_flags"

# Compiles one header; prints its path and the compiler's complaint when it
# does not compile alone.
check_one() {
  local header=$1 flags=$CHECK_COMMON
  case $header in
    src/platform/* | src/*/ui/* | tests/*/ui/* | bench/ui/*) flags="$flags $CHECK_QT" ;;
  esac
  local said
  # shellcheck disable=SC2086
  if ! said=$(printf '#include "%s"\n' "$PWD/$header" | $CHECK_CXX $flags -x c++ - -o /dev/null 2>&1); then
    printf 'header does not compile on its own: %s\n%s\n' "$header" "$(head -n 20 <<<"$said")"
    return 1
  fi
}
export -f check_one

headers=$(git ls-files -- 'src/*.h' 'tests/*.h' 'bench/*.h' 'app/*.h' 2>/dev/null ||
          find src tests bench app -name '*.h' | sort)
count=$(wc -l <<<"$headers")
if xargs -P "$jobs" -n 1 bash -c 'check_one "$0"' <<<"$headers"; then
  echo "check-headers.sh: all $count headers compile on their own"
else
  echo "check-headers.sh: headers above do not compile on their own (include what they use)" >&2
  exit 1
fi
