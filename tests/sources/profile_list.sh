#!/bin/sh
# Lists the players of a profile folder holding two profiles and a settings
# file naming the second, then the folder's files, which the listing leaves
# as they were.
# usage: profile_list.sh TOOL APP_FOLDER GOLDEN_FOLDER
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
folder="$XDG_DATA_HOME/tervane/quobble"
mkdir -p "$folder"
cp "$3/every_field.dat" "$folder/profile0.dat"
cp "$3/fresh.dat" "$folder/profile1.dat"
printf '\001\000\000\000' >"$folder/settings.dat"
"$1" --app-path "$2" profile list || exit
cmp -s "$3/every_field.dat" "$folder/profile0.dat" && cmp -s "$3/fresh.dat" "$folder/profile1.dat" &&
  echo "unchanged: $(ls "$folder" | tr '\n' ' ')"
