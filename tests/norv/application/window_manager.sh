#!/bin/sh
# Runs a test program on a virtual X server with a window manager, the
# display named in NORV_TEST_X_DISPLAY. Skips (77) when either is missing.
# usage: window_manager.sh PROGRAM [ARGS...]
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "Xvfb or openbox missing: skipped"
  exit 77
fi
work=$(mktemp -d)
server=
manager=
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
wait_for() {
  tries=0
  until [ -s "$1" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then echo "$2: skipped"; exit 77; fi
    sleep 0.1
  done
}
wait_for "$work/display" "no X server started"
display=:$(cat "$work/display")
DISPLAY=$display openbox --startup "sh -c 'echo ready >$work/ready'" >"$work/manager.log" 2>&1 &
manager=$!
wait_for "$work/ready" "no window manager started"
# Its start-up command runs as it takes the screen over; a moment more
# lets it finish.
sleep 0.2
NORV_TEST_X_DISPLAY=$display "$@"
