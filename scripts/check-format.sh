#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it. Test fixtures are
# data (some are deliberately odd source text) and are left as they are.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null | grep -v '/fixtures/' || true)
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run -Werror "${files[@]}"
