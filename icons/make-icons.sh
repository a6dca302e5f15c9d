#!/bin/sh
# Regenerates the committed icons from seedling.svg:
#   128x128.png, 128x128@2x.png  bundle icons
#   32x32.rgba                   the window icon compiled into the program (raw RGBA, 4096 bytes)
# Needs a C compiler, gdk-pixbuf with its SVG loader, and ImageMagick.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc render_svg.c -o "$tmp/render_svg" $(pkg-config --cflags --libs gdk-pixbuf-2.0)
"$tmp/render_svg" seedling.svg 128 128x128.png
"$tmp/render_svg" seedling.svg 256 128x128@2x.png
"$tmp/render_svg" seedling.svg 32 "$tmp/32.png"
convert "$tmp/32.png" -depth 8 rgba:32x32.rgba
test "$(wc -c < 32x32.rgba)" -eq 4096
# Strip timestamps and other metadata so that regenerating gives identical files.
for f in 128x128.png 128x128@2x.png; do
  convert "$f" -strip -define png:exclude-chunks=date,time "PNG32:$f"
done
