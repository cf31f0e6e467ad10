#!/bin/sh
# Runs "quobble-tool sound" on a tone sox makes in a folder of its own and
# describes what it wrote with soxi, or says whether --source gave sox's own
# samples back.
# With "disk", SDL's disk driver takes the real device's output to a file,
# which sox measures.
# usage: sound_command.sh TOOL mix|source|seconds|play|disk
tool=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/data/sounds"
sox -n -r 11025 -b 16 -c 1 "$folder/data/sounds/tone.wav" synth 0.2 sine 440 vol 0.5 || exit 99
run() { "$tool" --app-path "$folder" sound data/sounds/tone "$@" || exit $?; }
describe() { echo "$(soxi -c "$1") channels $(soxi -r "$1") Hz $(soxi -s "$1") frames"; }
case $2 in
  mix) run --wav "$folder/out.wav"; describe "$folder/out.wav" ;;
  seconds) run --wav "$folder/out.wav" --seconds 0.5; describe "$folder/out.wav" ;;
  source)
    run --wav "$folder/out.wav" --source
    describe "$folder/out.wav"
    sox "$folder/out.wav" -t raw "$folder/out.raw"
    sox "$folder/data/sounds/tone.wav" -t raw "$folder/tone.raw"
    cmp -s "$folder/out.raw" "$folder/tone.raw" && echo "the source's own samples" ;;
  play) run --play && echo played ;;
  disk)
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$folder/out.raw" run --play
    sox -t raw -r 22050 -e signed -b 16 -c 2 "$folder/out.raw" -n stat 2>&1 | grep amplitude | tr -s " " ;;
esac
