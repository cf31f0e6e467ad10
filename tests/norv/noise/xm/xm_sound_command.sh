#!/bin/sh
# Runs "quobble-tool sound NAME" on a generated module resource (such as
# sine_linear, a sine of 20000 for 32 rows of 2646 frames, whose centred gain
# on the right is 256/1024) and describes what it wrote with soxi and sox:
# with "--source" what the source decodes, else the mix of the manual mixer.
# usage: xm_sound_command.sh TOOL GENERATOR MODULE [sound options...]
tool=$1 generator=$2 module=$3
shift 3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 "$generator" "$folder/generated" || exit 99
mkdir -p "$folder/data/music"
cp "$folder/generated/$module.xm" "$folder/data/music/x.xm"
"$tool" --app-path "$folder" sound data/music/x --wav "$folder/out.wav" "$@" || exit $?
echo "$(soxi -c "$folder/out.wav") channels $(soxi -r "$folder/out.wav") Hz $(soxi -s "$folder/out.wav") frames"
sox "$folder/out.wav" -n remix 2 stat 2>&1 | grep "Maximum amplitude" | tr -s " "
