#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program icon's PNG files, which the icon theme's fixed sizes take, from its SVG
# drawing; the PNG files are committed, so the build needs neither tool. Needs rsvg-convert
# (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
for size in 32 16; do
    rsvg-convert -w "$size" -h "$size" kestrelle.svg -o kestrelle-tmp.png
    # The icon keeps to 16 colours, as the windows' icons of its kind do.
    convert kestrelle-tmp.png -channel A -threshold 50% +channel -colors 16 "PNG8:kestrelle-$size.png"
done
rm kestrelle-tmp.png
