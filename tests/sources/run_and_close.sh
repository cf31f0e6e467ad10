#!/bin/sh
# Runs the game until its main loop has started, then asks it to end as the
# system does (SIGTERM), and reports what it printed; ends with its status.
# With "second", a second start is made while the first runs: it must find
# the first and end at once with status 0.
# usage: run_and_close.sh PROGRAM [second]
program=$1
. "$(dirname "$0")/start_main_loop.sh"
if [ "$2" = second ]; then
  timeout 20 "$program" >/dev/null 2>&1
  echo "second start: status $?"
fi
kill -TERM $pid
wait $pid
status=$?
cat "$log"; rm -f "$log"
exit $status
