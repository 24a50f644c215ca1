#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the named test stages, or all of them:
#   quick     the format check, the warning-free Release build and the whole CTest suite
#   package   the Debian package, built, validated, unpacked into a throwaway root and started
#   sanitize  the suite built with AddressSanitizer, UBSan and the library's bounds checks, the
#             window tests once without and once with a session bus
#   fuzz      the libFuzzer event fuzzer for a bounded time
#   all       every stage above, in that order (the default, and what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."

stages=()
for arg in "${@:-all}"; do
  case "$arg" in
    quick | package | sanitize | fuzz) stages+=("$arg") ;;
    all) stages+=(quick package sanitize fuzz) ;;
    *)
      echo "usage: $0 [quick|package|sanitize|fuzz|all]..." >&2
      exit 2
      ;;
  esac
done

source scripts/packages.sh
jikaban_ensure_packages "${JIKABAN_GAME_PACKAGES[@]}" "${JIKABAN_TEST_PACKAGES[@]}"
jobs="${JIKABAN_JOBS:-$(nproc)}"

# Release, the default build type and the one players build, so its optimiser's warnings fail
# here; the sanitize stage covers RelWithDebInfo.
stage_quick() {
  bash scripts/check_format.sh
  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DJIKABAN_BUILD_BENCH=ON -DJIKABAN_WERROR=ON
  cmake --build build/test -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"
}

stage_package() {
  bash packaging/check_package.sh
}

# Any report, leak included, fails. Qt connects to the session bus when there is one and tries
# to when there is not; both paths run, the window tests once more under a private bus.
stage_sanitize() {
  cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DJIKABAN_SANITIZE=ON -DJIKABAN_WERROR=ON
  cmake --build build/sanitize -j "$jobs"
  export ASAN_OPTIONS=detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  echo "sanitize: the whole suite, no session bus"
  env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
  echo "sanitize: the window tests, with a session bus"
  QT_QPA_PLATFORM=offscreen dbus-run-session -- \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L window
}

stage_fuzz() {
  cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DJIKABAN_FUZZ=ON -DJIKABAN_BUILD_UI=OFF -DJIKABAN_BUILD_TOOLS=OFF \
    -DJIKABAN_WERROR=ON
  cmake --build build/fuzz -j "$jobs" --target fuzz_events
  # From whole games (tests/fuzz/make_seeds.py) and the events' dictionary, not from nothing.
  mkdir -p build/fuzz/corpus
  cp tests/fuzz/seeds/* build/fuzz/corpus/
  build/fuzz/tests/fuzz/fuzz_events -max_len=4096 -runs=100000 -max_total_time=90 \
    -dict=tests/fuzz/events.dict -print_final_stats=1 build/fuzz/corpus
}

# Every stage reports its time, so the whole run can be kept well inside CI's limit.
for stage in "${stages[@]}"; do
  stage_start=$SECONDS
  "stage_$stage"
  echo "test stage: $stage took $((SECONDS - stage_start)) s"
done
