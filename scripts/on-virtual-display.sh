#!/bin/sh
# Runs a program on a virtual X display of its own, under openbox: the
# screenshot tests' screen. The X server picks a free display number itself
# (-displayfd), so programs started at the same moment never share a display
# (xvfb-run -a can hand two of them the same number).
# Usage: on-virtual-display.sh WIDTHxHEIGHT program [arguments...]
set -u
size=$1
shift
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
read -r number <"$dir/display"
if [ -z "${number:-}" ]; then
  echo "on-virtual-display: the X server did not start" >&2
  cat "$dir/server.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
DISPLAY=":$number" "$(dirname "$0")/with-window-manager.sh" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
