#!/bin/sh
# Runs "quobble-tool sound" on an MP3 that sox and lame make in a folder of
# their own: with --source it must give mpg123's samples from sample frame
# 1105 on, at the stream's own rate; without, the mixer's 22050 Hz stereo.
# usage: mp3_sound_command.sh TOOL source|mix
tool=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/data/music"
sox -n -r 44100 -b 16 -c 2 "$folder/in.wav" synth 0.5 sine 300-3000 sine 440 gain -3 || exit 99
lame --quiet -t -b 128 -m j "$folder/in.wav" "$folder/data/music/theme.mp3" || exit 99
run() { "$tool" --app-path "$folder" sound data/music/theme "$@" || exit $?; }
case $2 in
  source)
    run --wav "$folder/out.wav" --source
    echo "$(soxi -c "$folder/out.wav") channels $(soxi -r "$folder/out.wav") Hz"
    mpg123 -q --no-gapless -w "$folder/reference.wav" "$folder/data/music/theme.mp3" || exit 99
    sox "$folder/reference.wav" "$folder/expected.wav" trim 1105s
    [ "$(soxi -s "$folder/out.wav")" = "$(soxi -s "$folder/expected.wav")" ] && echo "as many frames as mpg123 from 1105 on"
    # The largest difference, in steps of 16 bits.
    sox -m -v 1 "$folder/out.wav" -v -1 "$folder/expected.wav" -n stat 2>&1 |
      awk '/Maximum amplitude/ { m = $3 } /Minimum amplitude/ { n = -$3 } END { print ((m > n ? m : n) * 32768 <= 8 ? "within 8 steps of mpg123" : "differs from mpg123") }' ;;
  mix) run --wav "$folder/out.wav"; echo "$(soxi -c "$folder/out.wav") channels $(soxi -r "$folder/out.wav") Hz" ;;
esac
