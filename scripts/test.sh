#!/usr/bin/env bash
# Installs what the tests need, then builds and runs the named test stages, or all of them:
#   quick     the format check, the warning-free Release build and the whole CTest suite
#   package   the Debian package, built, validated, unpacked into a throwaway root and started
#   sanitize  the suite built with AddressSanitizer, UBSan and the library's bounds checks, the
#             window tests once without and once with a session bus
#   fuzz      the libFuzzer event fuzzer for a bounded time
#   load      the tests that start a real X server, compositor or sound server, several rounds
#             beside two busy loops, in the quick stage's build (or JIKABAN_LOAD_BUILD's)
#   all       every stage above, in that order (the default, and what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."

stages=()
for arg in "${@:-all}"; do
  case "$arg" in
    quick | package | sanitize | fuzz | load) stages+=("$arg") ;;
    all) stages+=(quick package sanitize fuzz load) ;;
    *)
      echo "usage: $0 [quick|package|sanitize|fuzz|load|all]..." >&2
      exit 2
      ;;
  esac
done

source scripts/packages.sh
jikaban_ensure_packages "${JIKABAN_GAME_PACKAGES[@]}" "${JIKABAN_TEST_PACKAGES[@]}"
jobs="${JIKABAN_JOBS:-$(nproc)}"

# Release, the default build type and the one players build, so its optimiser's warnings fail
# here; the sanitize stage covers RelWithDebInfo.
configure_release() {
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DJIKABAN_BUILD_BENCH=ON -DJIKABAN_WERROR=ON
}

stage_quick() {
  bash scripts/check_format.sh
  configure_release build/test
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

# A race between the game and a server it talks to shows only when one of them is slowed down:
# on a loaded machine a close request was lost that never was on an idle one. So the tests that
# start a real X server, compositor or sound server (CTest label server) run round after round
# beside two busy loops that keep both of CI's cores busy, and one failure fails the stage. Two
# rounds at least, at most JIKABAN_LOAD_ROUNDS, and no round past the second is begun that the
# longest so far says would end past JIKABAN_LOAD_SECONDS, so a slow machine spends two rounds'
# time here and a fast one about the budget, well inside CI's limit either way.
load_busy=()
stop_busy_loops() {
  if [ "${#load_busy[@]}" -gt 0 ]; then
    kill "${load_busy[@]}" 2>/dev/null || true
    wait "${load_busy[@]}" 2>/dev/null || true
    load_busy=()
  fi
}
trap stop_busy_loops EXIT

stage_load() {
  local build="${JIKABAN_LOAD_BUILD:-build/test}" rounds="${JIKABAN_LOAD_ROUNDS:-5}"
  local budget="${JIKABAN_LOAD_SECONDS:-840}" round=1 longest=0 began took
  if [ ! -f "$build/CMakeCache.txt" ]; then
    configure_release "$build"
  fi
  cmake --build "$build" -j "$jobs"
  sh -c 'while :; do :; done' &
  load_busy+=($!)
  sh -c 'while :; do :; done' &
  load_busy+=($!)
  local start=$SECONDS
  while :; do
    echo "load: round $round, the server tests beside two busy loops"
    began=$SECONDS
    if ! QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -L server; then
      echo "load: round $round failed" >&2
      return 1
    fi
    took=$((SECONDS - began))
    echo "load: round $round took $took s"
    longest=$((took > longest ? took : longest))
    if [ "$round" -ge "$rounds" ] ||
      { [ "$round" -ge 2 ] && [ $((SECONDS - start + longest)) -gt "$budget" ]; }; then
      break
    fi
    round=$((round + 1))
  done
  stop_busy_loops
  echo "load: $round rounds passed"
}

# Every stage reports its time, so the whole run can be kept well inside CI's limit.
for stage in "${stages[@]}"; do
  stage_start=$SECONDS
  "stage_$stage"
  echo "test stage: $stage took $((SECONDS - stage_start)) s"
done
