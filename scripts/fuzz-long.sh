#!/usr/bin/env bash
# scripts/fuzz-long.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS each, growing a copy
# of its seed corpus, and prints each target's figures. Findings are kept in
# BUILD_DIR/fuzz-findings/TARGET/ and make the script fail. CI keeps the short smoke runs.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz-long.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/$1
seconds=$2
failed=0
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$root/fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  findings=$build/fuzz-findings/$name
  mkdir -p "$findings"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  log=$(mktemp)
  echo "-- $name for ${seconds}s"
  if "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" >"$log" 2>&1; then
    grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1 || true
    grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  else
    failed=1
    echo "   FINDING: see $findings and the log below"
    tail -n 40 "$log"
  fi
  rm -rf "$work" "$log"
done
exit $failed
