#!/usr/bin/env bash
# Starts a built program:
#   scripts/start.sh BUILD [--demo] [program arguments...]
# BUILD is a build folder holding vorkand (and tests/vorkand-demo). With
# --demo, or while the user has no program folder of their own yet, the demo
# folder (VORKAND_DEMO_FOLDER, else build/demo-program) is laid out when it is
# absent and the program starts on it; a user's own program folder is never
# touched.
#   scripts/start.sh --has-own-folder [program arguments...]
# only answers (by its exit status) whether the user has a program folder.
set -euo pipefail
cd "$(dirname "$0")/.."

# The user has a program folder of their own when one is given with
# --program-folder or in VORKAND_PROGRAM_FOLDER, or when the standard one
# holds the pictures the start-up checks for (bmp/QRX14.BMP, any case).
has_own_folder() {
    local arg
    for arg in "$@"; do
        [[ $arg == --program-folder || $arg == --program-folder=* ]] && return 0
    done
    [[ -n ${VORKAND_PROGRAM_FOLDER:-} ]] && return 0
    local standard=${XDG_DATA_HOME:-$HOME/.local/share}/vorkand
    shopt -s nocaseglob nullglob
    local pictures=("$standard"/[b]mp/[q]rx14.[b]mp)
    shopt -u nocaseglob nullglob
    ((${#pictures[@]} > 0))
}

if [[ ${1:-} == --has-own-folder ]]; then
    shift
    has_own_folder "$@"
    exit
fi

build=${1:?usage: scripts/start.sh BUILD [--demo] [program arguments...]}
shift
demo=${VORKAND_DEMO_FOLDER:-build/demo-program}
if [[ ${1:-} == --demo ]]; then
    shift
    if [[ ! -d $demo ]]; then
        "$build/tests/vorkand-demo" --program "$demo" || { rm -rf "$demo"; exit 1; }
    fi
    exec "$build/vorkand" --program-folder "$demo" "$@"
fi
if has_own_folder "$@"; then
    exec "$build/vorkand" "$@"
fi
if [[ -d $demo ]]; then
    echo "No program folder of your own yet: starting on the demo game in $demo."
else
    "$build/tests/vorkand-demo" --program "$demo" > /dev/null || { rm -rf "$demo"; exit 1; }
    echo "No program folder of your own yet: laid out the demo game in $demo and starting on it."
fi
exec "$build/vorkand" --program-folder "$demo" "$@"
