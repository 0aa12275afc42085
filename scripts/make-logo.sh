#!/usr/bin/env bash
# Draws resources/logo.png, the header logo: a teal mark (a ring around three
# meter bars) and the wordmark, on transparency for the dark theme.
# Needs ImageMagick and the DejaVu fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

teal='#1CCFCF'
light='#E8F4F4'
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
book=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

convert -size 520x96 xc:none \
    -stroke "$teal" -strokewidth 7 -fill none -draw "circle 48,48 48,10" \
    -stroke none -fill "$teal" \
    -draw "roundrectangle 30,44 38,70 3,3" \
    -draw "roundrectangle 44,28 52,70 3,3" \
    -draw "roundrectangle 58,36 66,70 3,3" \
    -font "$bold" -pointsize 38 -fill "$light" -annotate +100+62 "Audio" \
    -font "$book" -pointsize 38 -fill "$teal" -annotate +226+62 "Corvane" \
    -trim +repage -bordercolor none -border 4 \
    resources/logo.png
echo "wrote resources/logo.png"

# The application icon: the mark alone, drawn at 256 x 256.
convert -size 256x256 xc:none \
    -stroke "$teal" -strokewidth 18 -fill none -draw "circle 128,128 128,24" \
    -stroke none -fill "$teal" \
    -draw "roundrectangle 80,116 102,188 8,8" \
    -draw "roundrectangle 117,72 139,188 8,8" \
    -draw "roundrectangle 154,94 176,188 8,8" \
    resources/icon-256.png
echo "wrote resources/icon-256.png"
