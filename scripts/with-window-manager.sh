#!/bin/sh
# Runs a program under the openbox window manager on the X display in
# $DISPLAY (the screenshot tests' virtual display): windows then get frames,
# placement and stacking as on a player's desktop. The program starts
# once openbox has claimed the display; its exit code is returned.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "with-window-manager: openbox did not start" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
