#!/usr/bin/env bash
# Renders Velkaro's icon (data/icons/velkaro.svg) as the PNG sizes desktops
# ask for: data/icons/velkaro-48.png, -128.png and -256.png. The PNGs are
# committed, so building needs no SVG renderer; run this after changing the SVG.
#
# Needs: rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v rsvg-convert >/dev/null || { echo "make-icons: rsvg-convert is not installed (librsvg2-bin)" >&2; exit 1; }

for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" data/icons/velkaro.svg -o "data/icons/velkaro-$size.png"
done
