#!/bin/sh
# Runs the game until its main loop has started, then asks it to end as the
# system does (SIGTERM), which it does at once, asking nothing. Reports the
# log's first line, how much went to standard output and the whole log; ends
# with the game's status, or 99 when it still runs 60 seconds later.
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
# A game still running a minute later is killed (status 137).
(sleep 60 && kill -KILL $pid) >/dev/null 2>&1 &
watchdog=$!
wait $pid
status=$?
kill $watchdog 2>/dev/null
[ $status -eq 137 ] && echo "still running 60 seconds after SIGTERM"
echo "first line: $(head -n 1 "$log")"
echo "standard output: $(wc -c <"$out") bytes"
cat "$log"
rm -f "$out" "$log"
exit $status
