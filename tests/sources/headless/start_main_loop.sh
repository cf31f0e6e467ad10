# Sourced by the scripts that run the game: starts $program (a command line,
# split at blanks) in the background, its standard output going to the file
# $out and its standard error, where the log goes, to the file $log, and
# waits until its main loop has started; $pid is the running program. When
# the loop does not start, prints what the program said and ends the caller
# with status 99.
log=$(mktemp)
out=$(mktemp)
$program >"$out" 2>"$log" &
pid=$!
tries=0
until grep -q "main loop started" "$log"; do
  tries=$((tries + 1))
  if [ $tries -gt 400 ] || ! kill -0 $pid 2>/dev/null; then
    cat "$out" "$log"; rm -f "$out" "$log"; kill -KILL $pid 2>/dev/null
    echo "the program did not start its main loop"; exit 99
  fi
  sleep 0.05
done
