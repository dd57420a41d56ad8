#!/usr/bin/env bash
# Draws the browser window's toolbar pictures (24x24) and the three traffic
# lights (32x32, 16 colours) into resources/browser/. Needs ImageMagick.
set -euo pipefail
OUT="$(cd "$(dirname "$0")/.." && pwd)/resources/browser"
mkdir -p "$OUT"

icon() { # name, draw arguments...
  local name=$1; shift
  convert -size 96x96 xc:none "$@" -resize 24x24 -strip "PNG32:$OUT/$name.png"
}

ARROW_FILL='#2e7d32'; ARROW_EDGE='#1b4d1f'
icon back -fill "$ARROW_FILL" -stroke "$ARROW_EDGE" -strokewidth 4 \
  -draw "polygon 8,48 46,12 46,32 88,32 88,64 46,64 46,84"
icon forward -fill "$ARROW_FILL" -stroke "$ARROW_EDGE" -strokewidth 4 \
  -draw "polygon 88,48 50,12 50,32 8,32 8,64 50,64 50,84"
icon stop -fill '#c62828' -stroke '#7f1010' -strokewidth 4 \
  -draw "polygon 32,6 64,6 90,32 90,64 64,90 32,90 6,64 6,32" \
  -stroke white -strokewidth 10 -draw "line 30,30 66,66" -draw "line 66,30 30,66"
icon refresh -fill none -stroke '#1565c0' -strokewidth 12 \
  -draw "arc 14,14 82,82 -60,220" \
  -stroke '#0d3c75' -strokewidth 2 -fill '#1565c0' -draw "polygon 58,2 92,22 62,46"
icon home -fill '#8d6e63' -stroke '#4e342e' -strokewidth 4 \
  -draw "polygon 48,6 92,46 80,46 80,90 16,90 16,46 4,46" \
  -fill '#fff3e0' -draw "rectangle 40,58 56,90"
icon search -fill '#e3f2fd' -stroke '#37474f' -strokewidth 10 \
  -draw "circle 38,38 38,12" -strokewidth 16 -draw "line 58,58 86,86"

light() { # name, red, amber, green lamp colours
  convert -size 32x32 xc:none \
    -fill '#303030' -stroke '#101010' -draw "roundrectangle 8,0 23,31 4,4" -stroke none \
    -fill "$2" -draw "circle 15.5,6 15.5,2" \
    -fill "$3" -draw "circle 15.5,15.5 15.5,11.5" \
    -fill "$4" -draw "circle 15.5,25 15.5,21" \
    +antialias -colors 16 -strip -define png:bit-depth=4 -define png:color-type=3 \
    "PNG8:$OUT/$1.png"
}
DARK_RED='#4a1010'; DARK_AMBER='#4a3a08'; DARK_GREEN='#0f3a12'
light light-red '#ff2020' "$DARK_AMBER" "$DARK_GREEN"
light light-amber "$DARK_RED" '#ffb000' "$DARK_GREEN"
light light-green "$DARK_RED" "$DARK_AMBER" '#20e040'
