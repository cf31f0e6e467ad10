#!/bin/sh
# Runs the game for 4 seconds of its main loop on the real clock and prints
# the processor time it used meanwhile, all threads, as a share of one core
# in percent; the program's own start is not counted. Wall time does not
# enter the share, so a loaded machine does not change it much.
# usage: idle_cpu.sh PROGRAM
program=$1
. "$(dirname "$0")/start_main_loop.sh"
# Fields 14 and 15 of /proc/PID/stat: user and system time, in clock ticks.
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
before=$(ticks)
sleep 4
after=$(ticks)
kill -TERM $pid
wait $pid
rm -f "$log"
share=$(( (after - before) * 100 / ($(getconf CLK_TCK) * 4) ))
echo "processor share ${share}%"
if [ $share -gt 33 ]; then
  echo "more than a third of a core"; exit 1
fi
