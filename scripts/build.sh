#!/usr/bin/env bash
# scripts/build.sh DIR [cmake options...]: configure (once) and build one build tree with Ninja.
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TW_JOBS:-$(nproc)}
if [ ! -f "$root/$dir/build.ninja" ]; then
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
else
  cmake "$root/$dir" "$@" >/dev/null
fi
cmake --build "$root/$dir" -j "$jobs"
