#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DVY_WARNINGS_AS_ERRORS=ON -DVY_BUILD_TESTS=ON -DVY_BUILD_BENCH=ON \
  -DVY_BUILD_FUZZ=ON
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)"
