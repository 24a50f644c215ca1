#!/usr/bin/env bash
# Installs what the game needs, builds it in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
jikaban_ensure_packages "${JIKABAN_GAME_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DJIKABAN_BUILD_TOOLS=OFF
cmake --build build/release --target jikaban -j "$(nproc)"
exec build/release/src/ui/jikaban
