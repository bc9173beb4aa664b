#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game (for example --size 1920x1080).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/ensure-deps.sh
./scripts/build.sh build -DTW_BUILD_BENCH=OFF

demo=build/engine/demo/tw-demo
if [ -x "$demo" ]; then
  out=build/demo-output
  mkdir -p "$out"
  "$demo" --out "$out" "$@"
  echo "The engine demo scene ran headless; its output is in $out/"
fi
