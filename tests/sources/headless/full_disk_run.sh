#!/bin/sh
# Runs the game headless with a fresh profile folder on what acts as a full
# disk: no file it writes may grow past 512 bytes, so the settings file
# fits and a player's file does not. Prints the run's lines, its status, how
# many message boxes said the progress was not saved, and the files left in
# the profile folder; what the run wrote to standard error follows there.
# usage: full_disk_run.sh PROGRAM [ARGS...]
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
# Standard error goes through a pipe, which the limit does not touch.
{
  (
    # A write past the limit then fails as on a full disk, rather than
    # the signal ending the game.
    trap '' XFSZ
    ulimit -f 1
    "$@" 2>&1 >&3 3>&-
    echo $? >"$work/status"
  ) | cat >"$work/errors"
} 3>&1
echo "status $(cat "$work/status")"
cat "$work/errors" >&2
echo "boxes $(grep -c 'Your progress could not be saved' "$work/errors")"
ls "$XDG_DATA_HOME/tervane/quobble"
