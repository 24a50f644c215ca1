#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
jikaban_ensure_packages "${JIKABAN_GAME_PACKAGES[@]}" "${JIKABAN_TEST_PACKAGES[@]}"
jobs="$(nproc)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build/test -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
