#!/usr/bin/env bash
# Renders the committed PNG icons from packaging/icons/jikaban.svg; rerun after editing the SVG.
# The PNGs are committed so that building the package needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" packaging/icons/jikaban.svg -o "packaging/icons/jikaban-$size.png"
done
