#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
jikaban_ensure_packages "${JIKABAN_GAME_PACKAGES[@]}" "${JIKABAN_TEST_PACKAGES[@]}"
jobs="$(nproc)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DJIKABAN_BUILD_BENCH=ON
cmake --build build/test -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"

# The Debian package: built from a Release build, validated, installed, started and closed.
bash packaging/check_package.sh

# Every stage below reports its time, so the whole run can be kept well inside CI's limit.
echo "test stage: main build, suite and package check took ${SECONDS} s"

# The whole suite again, built with AddressSanitizer and UBSan; any report, leak included, fails.
# Nothing leaks at exit, Qt and fontconfig included, so no leak is suppressed.
stage_start=$SECONDS
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DJIKABAN_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
echo "test stage: sanitizer build and suite took $((SECONDS - stage_start)) s"

# The event fuzzer: clang's libFuzzer with ASan and UBSan, for a bounded number of runs.
stage_start=$SECONDS
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=ON -DJIKABAN_FUZZ=ON -DJIKABAN_BUILD_UI=OFF -DJIKABAN_BUILD_TOOLS=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_events
mkdir -p build/fuzz/corpus
build/fuzz/tests/fuzz/fuzz_events -max_len=4096 -runs=100000 -max_total_time=90 \
  -print_final_stats=1 build/fuzz/corpus
echo "test stage: fuzzer build and run took $((SECONDS - stage_start)) s"
