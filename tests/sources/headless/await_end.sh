# Sourced by the scripts that ask the game to end. await_end NAME waits for
# the game $pid and sets $status; a game still running a minute later is
# killed (status 137) and reported as still running after signal NAME.
await_end() {
  (sleep 60 && kill -KILL $pid) >/dev/null 2>&1 &
  watchdog=$!
  wait $pid
  status=$?
  kill $watchdog 2>/dev/null
  [ $status -eq 137 ] && echo "still running 60 seconds after SIG$1"
}
