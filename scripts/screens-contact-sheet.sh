#!/usr/bin/env bash
# scripts/screens-contact-sheet.sh [BUILD_DIR] [OUT]: every screen and box the layout check walks
# through, at 1280 x 720 in English and Korean side by side, as one review picture (default
# docs/screens-contact-sheet.png). Needs ImageMagick's montage and a built tree.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screens-contact-sheet.png}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TW_SCREENS_DIR=$shots "$build/tests/e2e/e2e_tests" \
  --gtest_filter='SizesAndLanguages/ScreenLayoutTest.*/s1280x720_*' >/dev/null
tiles=()
# In the order the walk reaches them (file times), English first, then Korean; each shrunk on
# its own first, since montage reading a hundred full-size shots runs out of its pixel cache.
order=$(ls -tr "$shots"/*-us-1280x720-*.png)
for shot in "$shots"/*.png; do convert "$shot" -resize 440x248 "$shot"; done
for shot in $order; do
  name=$(basename "$shot" .png)
  screen=${name#*-us-1280x720-}
  event=${name%%-us-1280x720-*}
  tiles+=(-label "$event $screen (English)" "$shot")
  tiles+=(-label "$event $screen (Korean)" "$shots/$event-ko-1280x720-$screen.png")
done
montage "${tiles[@]}" -tile 6x -geometry 440x248+6+6 -pointsize 16 -background '#f4f4f4' -depth 8 "PNG24:$out"
echo "wrote $out"
