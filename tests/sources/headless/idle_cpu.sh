#!/bin/sh
# Runs the game for 4 seconds of its main loop on the real clock and prints
# the processor time it used meanwhile, all threads, as a share of one core
# in percent; the program's own start is not counted, nor its first 2
# seconds of frames, in which the software renderer compiles the shaders the
# first drawings ask for (over a second of a core with no shader cache). Wall time does not
# enter the share, so a loaded machine does not change it much. The game
# runs the fixture program folder in a small window (320 x 240, a windowed
# player), so what is measured is the loop's pacing, not the drawing of a
# large window by a software renderer.
# usage: idle_cpu.sh PROGRAM GAME_TREE WINDOWED_PROFILE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$2" "$work/tree"
sed -i 's|<Window Width="[0-9]*" Height="[0-9]*"/>|<Window Width="320" Height="240"/>|' "$work/tree/data/quobble.game" \
  "$work/tree/data/quobble_wide.game"
export XDG_DATA_HOME="$work/home"
mkdir -p "$XDG_DATA_HOME/tervane/quobble"
cp "$3" "$XDG_DATA_HOME/tervane/quobble/profile0.dat"
program="$1 --app-path $work/tree"
. "$(dirname "$0")/start_main_loop.sh"
sleep 2
# Fields 14 and 15 of /proc/PID/stat: user and system time, in clock ticks.
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
before=$(ticks)
sleep 4
after=$(ticks)
kill -TERM $pid
wait $pid
rm -f "$out" "$log"
share=$(( (after - before) * 100 / ($(getconf CLK_TCK) * 4) ))
echo "processor share ${share}%"
if [ $share -gt 33 ]; then
  echo "more than a third of a core"; exit 1
fi
