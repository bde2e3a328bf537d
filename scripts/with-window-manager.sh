#!/bin/sh
# Runs a program under the openbox window manager on the X display in
# $DISPLAY (the screenshot tests' virtual display): windows then get frames,
# placement and stacking as on a player's desktop. The program starts once
# openbox has claimed the display; its exit code is returned. An openbox that
# quits before claiming the display (it can, on a busy machine) is started
# again, twice at most.
set -u
log=$(mktemp) || exit 1
claimed=no
for attempt in 1 2 3; do
  openbox --sm-disable >/dev/null 2>"$log" &
  wm=$!
  tries=0
  while [ "$tries" -le 600 ] && kill -0 "$wm" 2>/dev/null; do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      claimed=yes
      break
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  [ "$claimed" = yes ] && break
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
done
if [ "$claimed" != yes ]; then
  echo "with-window-manager: openbox did not start" >&2
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -f "$log"
exit "$status"
