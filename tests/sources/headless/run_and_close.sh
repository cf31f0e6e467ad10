#!/bin/sh
# Runs the game until its main loop has started, then asks it to end as the
# system does (SIGTERM), which it does at once, asking nothing. Reports the
# log's first line, how much went to standard output and the whole log; ends
# with the game's status.
# With "second", a second start is made while the first runs: it must find
# the first and end at once with status 0.
# usage: run_and_close.sh PROGRAM [second]
program=$1
. "$(dirname "$0")/start_main_loop.sh"
. "$(dirname "$0")/await_end.sh"
if [ "$2" = second ]; then
  timeout 20 "$program" >/dev/null 2>&1
  echo "second start: status $?"
fi
kill -TERM $pid
await_end TERM
echo "first line: $(head -n 1 "$log")"
echo "standard output: $(wc -c <"$out") bytes"
cat "$log"
rm -f "$out" "$log"
exit $status
