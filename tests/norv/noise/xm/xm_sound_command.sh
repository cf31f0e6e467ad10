#!/bin/sh
# Runs "quobble-tool sound NAME" on a generated module resource (a sine of
# 20000 for 32 rows of 2646 frames, whose centred gain on the right is
# 256/1024) and describes what it wrote with soxi and sox: with "--source" what
# the source decodes, else the mix of the manual mixer.
# usage: xm_sound_command.sh TOOL GENERATOR [--source]
tool=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 "$2" "$folder/generated" || exit 99
mkdir -p "$folder/data/music"
cp "$folder/generated/sine_linear.xm" "$folder/data/music/x.xm"
"$tool" --app-path "$folder" sound data/music/x --wav "$folder/out.wav" --seconds 30 $3 || exit $?
echo "$(soxi -c "$folder/out.wav") channels $(soxi -r "$folder/out.wav") Hz $(soxi -s "$folder/out.wav") frames"
sox "$folder/out.wav" -n remix 2 stat 2>&1 | grep "Maximum amplitude" | tr -s " "
