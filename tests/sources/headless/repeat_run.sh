#!/bin/sh
# Runs the game headless three times and says whether the runs printed the
# same lines and wrote the same frames, byte for byte. Each run starts from
# another working folder, with a fresh profile folder, and has the memory it
# is handed filled with another byte, so what a run reads before writing
# shows as a difference.
# usage: repeat_run.sh PROGRAM [ARGS...]
# An argument "@png" names the run's folder for the frames. Prints the first
# run's lines, then the verdicts.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$1
shift
mkdir -p "$work/folder"
run=0
for folder in "$work/folder" / "$(dirname "$program")"; do
  run=$((run + 1))
  mkdir -p "$work/$run/home/tervane/quobble"
  for arg do
    shift
    if [ "$arg" = "@png" ]; then arg=$work/$run/png; fi
    set -- "$@" "$arg"
  done
  (cd "$folder" && XDG_DATA_HOME="$work/$run/home" MALLOC_PERTURB_=$((run * 85)) \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}malloc_fill_byte=$((run * 85))" \
    "$program" "$@" >"$work/$run/lines" 2>"$work/$run/log")
  echo "status $?" >>"$work/$run/lines"
  # The next run's arguments name its own folder.
  for arg do
    shift
    if [ "$arg" = "$work/$run/png" ]; then arg=@png; fi
    set -- "$@" "$arg"
  done
done
cat "$work/1/lines"
for run in 2 3; do
  if cmp -s "$work/1/lines" "$work/$run/lines"; then
    echo "run $run: the same lines"
  else
    echo "run $run: other lines"
  fi
done
if [ -d "$work/1/png" ]; then
  frames=0
  for frame in "$work/1/png"/*.png; do
    frames=$((frames + 1))
    name=$(basename "$frame")
    for run in 2 3; do
      cmp -s "$frame" "$work/$run/png/$name" || echo "run $run: $name differs"
    done
  done
  for run in 2 3; do
    [ "$(ls "$work/$run/png" | wc -l)" -eq "$frames" ] || echo "run $run: another number of frames"
  done
  echo "$frames frames compared"
fi
