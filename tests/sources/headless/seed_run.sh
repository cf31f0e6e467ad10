#!/bin/sh
# Runs the game headless with --seed 1 twice and with --seed 2 once, each
# with a fresh profile folder, and says whether the runs of one seed printed
# the same lines and whether the other seed tapped other chains.
# usage: seed_run.sh PROGRAM ARGS...
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$1
shift
for run in 1 1again 2; do
  mkdir -p "$work/$run/tervane/quobble"
  XDG_DATA_HOME="$work/$run" "$program" --seed "${run%again}" "$@" >"$work/$run.lines" 2>/dev/null
  echo "status $?" >>"$work/$run.lines"
done
if cmp -s "$work/1.lines" "$work/1again.lines"; then echo "seed 1 again: the same lines"; else echo "seed 1 again: other lines"; fi
grep '^tap-chain' "$work/1.lines" >"$work/1.taps"
grep '^tap-chain' "$work/2.lines" >"$work/2.taps"
if grep -qv ' none$' "$work/1.taps"; then echo "seed 1: chains tapped"; else echo "seed 1: no chain tapped"; fi
if cmp -s "$work/1.taps" "$work/2.taps"; then echo "seed 2: the same taps"; else echo "seed 2: other taps"; fi
tail -n 1 "$work/2.lines"
