#!/bin/sh
# Runs a command of the tool (by default `profile list`) on a profile folder
# holding two profiles and a settings file naming the second, then lists the
# folder's files, which the command leaves as they were.
# usage: profile_list.sh TOOL APP_FOLDER GOLDEN_FOLDER [COMMAND...]
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
folder="$XDG_DATA_HOME/tervane/quobble"
mkdir -p "$folder"
cp "$3/every_field.dat" "$folder/profile0.dat"
cp "$3/fresh.dat" "$folder/profile1.dat"
printf '\001\000\000\000' >"$folder/settings.dat"
tool=$1
app=$2
golden=$3
shift 3
[ $# -gt 0 ] || set -- profile list
"$tool" --app-path "$app" "$@" || exit
cmp -s "$golden/every_field.dat" "$folder/profile0.dat" && cmp -s "$golden/fresh.dat" "$folder/profile1.dat" &&
  echo "unchanged: $(ls "$folder" | tr '\n' ' ')"
