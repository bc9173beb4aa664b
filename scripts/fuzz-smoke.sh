#!/usr/bin/env bash
# scripts/fuzz-smoke.sh BUILD_DIR: runs every fuzz target briefly over its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/$1
runs=${TW_FUZZ_RUNS:-20000}
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$root/fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "-- $name ($runs runs)"
  "$target" -runs="$runs" -max_len=4096 "$work" 2>&1 | tail -n 2
  rm -rf "$work"
done
