#!/bin/sh
# The benchmark pictures, 1024 x 1024: a smooth picture ("plasma") and a
# noisy one ("noise"), each as GIF (256 colours), PNG (RGBA) and JPEG.
set -e
out=$1
mkdir -p "$out"
cd "$out"
convert -seed 7 -size 1024x1024 plasma:fractal -blur 0x2 plasma.ppm
convert -seed 7 -size 1024x1024 xc:gray +noise Random noise.ppm
for picture in plasma noise; do
  convert $picture.ppm -colors 256 $picture.gif
  convert $picture.ppm -alpha set -channel A -fx 'i/w' +channel PNG32:$picture.png
  cjpeg -quality 90 $picture.ppm > $picture.jpg
done
touch made
