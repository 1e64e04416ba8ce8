#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
build=build
if [ "${1:-}" = "--sanitize" ]; then sanitize=ON; build=build-asan; fi

bash scripts/install-deps.sh
. scripts/compiler-cache.sh
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DAVRELON_SANITIZE=$sanitize
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 60
