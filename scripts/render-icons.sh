#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG (needs rsvg-convert, Debian
# package librsvg2-bin). The PNGs are committed, so building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" org.vistrel.Vistrel.svg \
    -o "hicolor/${size}x${size}/apps/org.vistrel.Vistrel.png"
done
