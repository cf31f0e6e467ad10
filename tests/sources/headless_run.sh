#!/bin/sh
# Runs the game headless with a profile folder of its own and prints what it
# printed, then what it left behind.
# usage: headless_run.sh PROGRAM [ARGS...]
# Environment, each optional:
#   TREE      a program folder, copied and given as --app-path
#   BREAK     a file of that copy to delete first (a broken tree)
#   EDIT      "FILE EXPRESSION": a sed expression applied to a file of the copy
#   ALSO      "FILE COPY": a file of the copy copied again under another name
#   PROFILES  a folder whose files are put in the profile folder first
#   GOLDEN    "FILE=GOLDEN ...": says whether the profile folder's FILE is
#             byte for byte GOLDEN
#   TWICE     set: runs the game twice and says whether both printed the same
#   SHOW      the developer tool: prints its "profile show" of the profile
#             folder's profile0.dat, the totals and the levels (over the copy
#             of TREE, or without one over the data.pak beside the tool)
#   FIELDS    with SHOW: a pattern of further lines of it to print
#   PIXEL     "X Y [X Y ...]": each frame listed also gives those pixels' colours
#   ACHIEVED  the developer tool: prints, for each profile file of the profile
#             folder, the achievements its "profile show" lists as achieved
#   SETTLED   "F [F ...]": frames of the @png folder, each shown settled on a
#             screen; says whether each has art's colours and all differ
#   LOG       a pattern: the lines of the run's log (its standard error)
#             that match it, each as "log LINE"
# An argument "@png" names a folder for the frames; each frame written there
# is listed with its size.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
PNG="$work/png"
folder="$XDG_DATA_HOME/tervane/quobble"
mkdir -p "$folder"
if [ -n "${PROFILES:-}" ]; then cp "$PROFILES"/* "$folder"/; fi
program=$1
shift
if [ -n "${TREE:-}" ]; then
  cp -R "$TREE" "$work/tree"
  if [ -n "${BREAK:-}" ]; then rm -f "$work/tree/$BREAK"; fi
  if [ -n "${EDIT:-}" ]; then sed -i "${EDIT#* }" "$work/tree/${EDIT%% *}"; fi
  if [ -n "${ALSO:-}" ]; then cp "$work/tree/${ALSO%% *}" "$work/tree/${ALSO#* }"; fi
  set -- --app-path "$work/tree" "$@"
fi
for arg do
  shift
  if [ "$arg" = "@png" ]; then arg=$PNG; fi
  set -- "$@" "$arg"
done
run() {
  "$program" "$@"
}
run "$@" >"$work/first" 2>"$work/log"
status=$?
cat "$work/log" >&2
cat "$work/first"
if [ -n "${LOG:-}" ]; then grep -E "$LOG" "$work/log" | sed 's/^/log /'; fi
if [ -n "${TWICE:-}" ]; then
  rm -rf "$folder"/* "$PNG"
  if [ -n "${PROFILES:-}" ]; then cp "$PROFILES"/* "$folder"/; fi
  run "$@" >"$work/second"
  if cmp -s "$work/first" "$work/second"; then echo "second run: the same lines"; else echo "second run: other lines"; fi
fi
if [ -n "${SHOW:-}" ]; then
  "$SHOW" ${TREE:+--app-path "$work/tree"} profile show "$folder/profile0.dat" | grep -E "^(best-|points |level |achievement .* 1\$${FIELDS:+|$FIELDS})"
fi
if [ -n "${ACHIEVED:-}" ]; then
  for profile in "$folder"/profile*.dat; do
    echo "$(basename "$profile"):"
    "$ACHIEVED" profile show "$profile" | grep -E '^achievement .* 1$'
  done
fi
for pair in ${GOLDEN:-}; do
  file=${pair%%=*}
  if cmp -s "$folder/$file" "${pair#*=}"; then echo "$file as expected"; else echo "$file differs"; fi
done
if [ -d "$PNG" ]; then
  for frame in "$PNG"/*.png; do
    # The PNG header holds the width and height big-endian at bytes 16 to 23.
    size=$(od -An -tu1 -j16 -N8 "$frame" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    colour=
    if [ -n "${PIXEL:-}" ]; then colour=" $(python3 "$(dirname "$0")/png_pixel.py" $PIXEL "$frame")"; fi
    echo "$(basename "$frame") $size$colour"
  done
fi
if [ -n "${SETTLED:-}" ]; then
  python3 "$(dirname "$0")/png_frames.py" $(for f in $SETTLED; do printf '%s/frame-%06d.png ' "$PNG" "$f"; done)
fi
exit $status
