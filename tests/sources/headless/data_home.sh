#!/bin/sh
# Runs the game headless for two frames on a copy of the program folder TREE
# with an empty data home of its own, or with EARLIER set, one holding the
# video settings an earlier version kept in "quobble"; then lists the data
# home and ends with the game's status.
# usage: data_home.sh PROGRAM TREE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$2" "$work/tree"
export XDG_DATA_HOME="$work/home"
mkdir -p "$XDG_DATA_HOME"
if [ -n "${EARLIER:-}" ]; then
  mkdir "$XDG_DATA_HOME/quobble"
  printf '<?xml version="1.0"?>\n\n<VideoSettings Adapter="earlier"/>\n' >"$XDG_DATA_HOME/quobble/videosettings.ini"
fi
"$1" --app-path "$work/tree" --desktop 1280x1024 --frames 2 >/dev/null
status=$?
(cd "$XDG_DATA_HOME" && find . -mindepth 1 | sort)
if [ -n "${EARLIER:-}" ]; then
  grep -q 'Adapter="earlier"' "$XDG_DATA_HOME/tervane/quobble/videosettings.ini" 2>/dev/null &&
    echo "the earlier settings moved whole"
fi
exit $status
