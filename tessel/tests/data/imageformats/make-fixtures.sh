#!/bin/sh
# Makes the image fixtures with ImageMagick (and one with giflib's gifbuild); run once in
# this folder. The tests read the files as they are stored.
set -e
cd "$(dirname "$0")"

# A still PNG, 3 by 2, with one half-transparent pixel.
convert -size 3x2 xc:'rgb(10,20,30)' -alpha set \( -size 1x1 xc:'rgba(200,100,50,0.5)' \) \
    -geometry +1+0 -compose copy -composite -strip -define png:color-type=6 still.png

# An animation: two frames of 1 ms, then blue and white frames of 100 ms each, played once.
convert -size 4x4 -delay 1x1000 xc:red xc:lime -delay 100x1000 xc:blue xc:white -loop 1 -strip anim.mng

# 75 frames of 1 ms (red = 3 times the frame number), then a 200 ms frame.
frames=""
i=0
while [ $i -lt 75 ]; do
    frames="$frames xc:rgb($((i * 3)),0,0)"
    i=$((i + 1))
done
convert -size 2x2 -delay 1x1000 $frames -delay 200x1000 xc:'rgb(0,0,255)' -loop 1 -strip short-frames.mng

# A JNG with colour and alpha.
convert -size 6x4 gradient:'rgb(255,0,0)-rgb(0,0,255)' \( -size 6x4 gradient:white-black \) \
    -alpha off -compose copy_opacity -composite JNG:alpha.jng

# An interlaced GIF of 10 rows, row y in grey level 20 * y + 10.
rows=""
y=0
while [ $y -lt 10 ]; do
    rows="$rows xc:gray($((20 * y + 10)))"
    y=$((y + 1))
done
convert -size 3x1 $rows -append -interlace GIF interlaced.gif

# JPEGs in CMYK and in greyscale.
convert -size 16x16 xc:'rgb(200,100,50)' -colorspace CMYK -quality 95 cmyk.jpg
convert -size 16x16 xc:'rgb(200,100,50)' -colorspace Gray -quality 95 gray.jpg
# A JPEG in colour: two halves, red over blue.
convert -size 16x8 xc:red -size 16x8 xc:blue -append -quality 95 color.jpg

# A GIF whose image brings its own 4-colour table (giflib's gifbuild writes it as given):
# no graphic control block, background index 0.
printf 'screen width 3\nscreen height 2\nscreen map\n\trgb 1 1 1\n\trgb 2 2 2\nend\nimage\nimage map\n%s\nend\nimage bits 3 by 2 hex\n000102\n030201\n' \
    "$(printf '\trgb 10 20 30\n\trgb 40 50 60\n\trgb 70 80 90\n\trgb 100 110 120')" | gifbuild > local-table.gif
