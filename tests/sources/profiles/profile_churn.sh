#!/bin/sh
# Kills "quobble-tool profile churn" (SIGKILL) at random moments of its
# saves and checks each time that the profile file it leaves is whole: the
# fresh player's file byte for byte but for the points, which are those of
# the last "saved" line printed or of the next one, and the settings file
# is whole too. The last file of each lane is also read by "profile show".
# The kills are spread over parallel lanes, each with a profile folder of
# its own.
# usage: profile_churn.sh TOOL APP_FOLDER KILLS LANES
tool=$1
app=$2
kills=$3
lanes=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

show() {
  "$tool" --app-path "$app" profile show "$1"
}

lane() {
  export XDG_DATA_HOME="$work/lane$1"
  folder="$XDG_DATA_HOME/tervane/quobble"
  out="$XDG_DATA_HOME/out"
  "$tool" --app-path "$app" profile churn 1 >/dev/null || { echo "lane $1: the first save failed"; return 1; }
  show "$folder/profile0.dat" | grep -v '^points ' >"$XDG_DATA_HOME/expected"
  cp "$folder/profile0.dat" "$XDG_DATA_HOME/first.dat"
  i=0
  while [ $i -lt "$2" ]; do
    i=$((i + 1))
    # Gone before the start, so that only this run's lines count.
    rm -f "$out"
    "$tool" --app-path "$app" profile churn 1000000000 >"$out" 2>/dev/null &
    pid=$!
    # Saving has begun once the first line is out; then a random moment.
    while [ ! -s "$out" ] && kill -0 $pid 2>/dev/null; do sleep 0.005; done
    sleep "$(printf '0.%03d' $(($(od -An -N2 -tu2 /dev/urandom) % 40)))"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    last=$(grep -E '^saved [0-9]+$' "$out" | tail -n 1 | cut -d' ' -f2)
    [ -n "$last" ] || { echo "lane $1, kill $i: no save was printed"; return 1; }
    # The points are the little-endian int32 at byte 36 (after the format
    # tag, the name "Player", the switches, volumes and best totals); they
    # are the only bytes that may differ from the first save's.
    points=$(od -An -tu1 -j36 -N4 "$folder/profile0.dat" | awk '{print $1 + 256 * ($2 + 256 * ($3 + 256 * $4))}')
    if [ "$points" != "$last" ] && [ "$points" != $((last + 1)) ]; then
      echo "lane $1, kill $i: points $points after saved $last"
      return 1
    fi
    other=$(cmp -l "$folder/profile0.dat" "$XDG_DATA_HOME/first.dat" 2>&1 | awk '$1 < 37 || $1 > 40 || NF != 3')
    if [ -n "$other" ] || [ "$(wc -c <"$folder/settings.dat")" -ne 4 ]; then
      echo "lane $1, kill $i: a short or mixed file after saved $last"
      return 1
    fi
  done
  shown=$(show "$folder/profile0.dat")
  if [ "$(printf '%s\n' "$shown" | sed -n 's/^points //p')" != "$points" ] ||
    ! printf '%s\n' "$shown" | grep -v '^points ' | cmp -s - "$XDG_DATA_HOME/expected"; then
    echo "lane $1: profile show reads the last file otherwise"
    return 1
  fi
}

lane_kills=$(((kills + lanes - 1) / lanes))
n=0
while [ $n -lt "$lanes" ]; do
  n=$((n + 1))
  (lane $n $lane_kills >"$work/lane$n.log" 2>&1; echo $? >"$work/lane$n.status") &
done
wait
status=0
n=0
while [ $n -lt "$lanes" ]; do
  n=$((n + 1))
  cat "$work/lane$n.log"
  [ "$(cat "$work/lane$n.status")" = 0 ] || status=1
done
[ $status = 0 ] && echo "churn killed $((lane_kills * lanes)) times: every file whole"
exit $status
