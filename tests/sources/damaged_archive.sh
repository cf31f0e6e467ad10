#!/bin/sh
# Makes a fresh program folder whose data.pak is damaged, with the content as
# plain files beside it (a string table and a bare cursor scene), then runs a
# command (which finds the folder through --app-path, or as the folder of the
# copied program).
# usage: damaged_archive.sh FOLDER DAMAGE [--program PATH] COMMAND...
#   DAMAGE: empty     a data.pak of 0 bytes
#           cut       a sound archive cut in half, as an update interrupted
#           garbage   bytes that are no archive at all
#           entry     a sound archive whose stored data/strings.xml has a
#                     changed byte (its data/other.txt is intact)
#   --program PATH    copies PATH into the folder first, with the rest of
#                     the fixture game's start-up content as plain files
set -e
folder=$1 damage=$2
shift 2
rm -rf "$folder"
mkdir -p "$folder/data" "$folder/packed/data"
printf '<Chapter Name="folder" Locale=""/>\n' >"$folder/data/strings.xml"
# The game's cursor scene, without its picture, so the game can start.
mkdir -p "$folder/data/cursor"
printf '<Scene><CameraParallel Name="Camera" Width="800" Height="600"/><Node Name="Cursor"/></Scene>\n' \
  >"$folder/data/cursor/pointer.scene"
printf '<Animation/>\n' >"$folder/data/cursor/pointer.anim"
printf '<Chapter Name="archive" Locale=""/>\n' >"$folder/packed/data/strings.xml"
printf 'packed\n' >"$folder/packed/data/other.txt"
# Stored, without extra fields: the entry's bytes start right after its
# 30-byte header and its 16-byte name.
(cd "$folder/packed" && zip -q -X -0 ../data.pak data/strings.xml data/other.txt)
case "$damage" in
  empty) : >"$folder/data.pak" ;;
  cut)
    size=$(wc -c <"$folder/data.pak")
    head -c $((size / 2)) "$folder/data.pak" >"$folder/cut.pak"
    mv "$folder/cut.pak" "$folder/data.pak"
    ;;
  garbage) yes 'no archive here' | head -c 3000 >"$folder/data.pak" ;;
  entry) printf 'X' | dd of="$folder/data.pak" bs=1 seek=50 conv=notrunc 2>/dev/null ;;
  *) echo "unknown damage: $damage" >&2; exit 64 ;;
esac
rm -rf "$folder/packed"
if [ "$1" = --program ]; then
  cp "$2" "$folder/"
  for part in "$(dirname "$0")"/fixtures/game_tree/data/*; do
    [ -e "$folder/data/$(basename "$part")" ] || cp -R "$part" "$folder/data/"
  done
  shift 2
fi
exec "$@"
