#!/usr/bin/env bash
# Builds everything and runs every test suite: the normal build, then the ASan+UBSan build of the
# same suites, the fuzz smoke runs and the format check. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/ensure-deps.sh
jobs=${TW_JOBS:-$(nproc)}
export CTEST_OUTPUT_ON_FAILURE=1

echo "== format check"
./scripts/check-format.sh

echo "== build (RelWithDebInfo)"
./scripts/build.sh build
echo "== tests"
ctest --test-dir build -j "$jobs" --timeout 600

echo "== build (ASan + UBSan)"
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_BUILD_BENCH=OFF \
  -DTW_BUILD_ASSETS=OFF -DTW_ASSET_DIR="$PWD/build/assets"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --timeout 900

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz smoke runs"
  # Only the fuzz targets are built in this tree; the rest of the project is built above.
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTW_BUILD_FUZZ=ON -DTW_BUILD_BENCH=OFF -DTW_BUILD_ASSETS=OFF -DTW_ASSET_DIR="$PWD/build/assets" \
    >/dev/null
  cmake --build build-fuzz --target fuzz_all -j "$jobs"
  ./scripts/fuzz-smoke.sh build-fuzz
fi
echo "== all test suites passed"
