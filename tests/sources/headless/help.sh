#!/bin/sh
# Runs the program with the arguments given and says whether its standard
# output mentions each part of the usage, and how much it wrote to standard
# error; ends with the program's status.
# usage: help.sh PROGRAM ARGS...
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" >"$work/out" 2>"$work/err"
status=$?
for part in "usage: quobble" --app-path --desktop --script --frames --png-every --seed settings -nofullscreen \
  "Exit status: 0" "1 when a resource" "2 after any" "tervane/quobble" "crash dumps"; do
  if grep -q -- "$part" "$work/out"; then echo "mentions $part"; else echo "lacks $part"; fi
done
echo "standard error: $(wc -c <"$work/err") bytes"
exit $status
