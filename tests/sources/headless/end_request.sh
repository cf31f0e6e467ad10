#!/bin/sh
# Runs the game headless on a copy of the program folder TREE, with a data
# home of its own, until it has drawn its first frame, then asks it to end
# as the system does with signal SIGNAL. Prints what the game printed on
# standard output (frame numbers of the saves as F, as the signal's frame
# varies), whether standard error holds the quit question QUESTION, the
# files left in the data home, and ends with the game's status. A game still
# running 60 seconds after the signal is killed and reported.
# usage: end_request.sh PROGRAM TREE SIGNAL QUESTION
. "$(dirname "$0")/await_end.sh"
program=$1
signal=$3
question=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$2" "$work/tree"
export XDG_DATA_HOME="$work/home"
mkdir -p "$XDG_DATA_HOME"
"$program" --app-path "$work/tree" --desktop 1280x1024 --frames 1000000 >"$work/out" 2>"$work/err" &
pid=$!
tries=0
until grep -q "^start " "$work/out"; do
  tries=$((tries + 1))
  if [ $tries -gt 1200 ] || ! kill -0 $pid 2>/dev/null; then
    cat "$work/out" "$work/err"; kill -KILL $pid 2>/dev/null
    echo "the game did not start"; exit 99
  fi
  sleep 0.05
done
kill -$signal $pid
await_end $signal
sed 's/^save [0-9]* /save F /' "$work/out"
if grep -q "$question" "$work/err"; then echo "the quit question was asked"; else echo "no quit question"; fi
(cd "$XDG_DATA_HOME" && find . -mindepth 1 | sort)
exit $status
