#!/usr/bin/env bash
# Runs every test: a plain build, a build under AddressSanitizer + UBSan, the libraries' tests built with emscripten
# under node, the threads under ThreadSanitizer, the browser editor in headless Chromium and a few seconds of fuzzing.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh --tests

jobs=$(nproc)
for config in plain sanitize; do
  dir=build/$config
  # Everything is turned on by name: build/plain may come from ./run.sh, which leaves the tests out. The plain build
  # compiles the libraries as unity builds, as ./run.sh does, the sanitizer build one file at a time, so both ways
  # stay compilable. The sanitizer tree leaves the Windows programs out: they are the same whichever tree builds them.
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_BUILD_TESTS=ON -DZARVO_BUILD_BENCH=ON -DZARVO_BUILD_WINDOWS=ON
         -DZARVO_UNITY_BUILD=ON)
  if [ "$config" = sanitize ]; then
    flags=(-DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON -DZARVO_BUILD_TESTS=ON -DZARVO_BUILD_BENCH=OFF
           -DZARVO_BUILD_WINDOWS=OFF -DZARVO_UNITY_BUILD=OFF)
  fi
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Leak reports from the windowing libraries are not ours; address and UB errors still fail the run.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

# The libraries a page is made of, built with emscripten, the page's module on them, and the libraries' unit tests
# under node (one CTest test per test program). Its own tree, build/web, in which scripts/build-web.sh below finds
# the module and beside which it puts the site.
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=ON -DZARVO_UNITY_BUILD=ON \
  >/dev/null
cmake --build build/web -j "$jobs"
ctest --test-dir build/web --output-on-failure -j "$jobs"

# The threads of a bench roll-out (one worker per keyboard, the shared HID system) under ThreadSanitizer: only the
# link, simulator and command-line worker tests, built without the editor. Address randomisation is switched off for
# these runs: ThreadSanitizer's fixed memory layout cannot cope with the kernel's widest randomisation.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_TSAN=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target link_tests sim_tests cli_core_tests
for tests in link/link_tests sim/sim_tests cli/core/cli_core_tests; do
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch "$(uname -m)" -R "build/tsan/tests/$tests" --gtest_brief=1
done

# The browser editor: its WebAssembly module and page built into build/web/site, and its tests in headless Chromium
# (tests/web), each test file serving the site on a free port of its own; saved files are checked against the plain
# tree's zarvo-cli, and Read From KB and Write Into KB go to the plain tree's zarvo-kbsim through the stand-in for
# navigator.hid.
./scripts/build-web.sh
ZARVO_CLI=$PWD/build/plain/src/cli/zarvo-cli ZARVO_KBSIM=$PWD/build/plain/src/sim/zarvo-kbsim \
  node --test --test-concurrency="$jobs" tests/web/*.test.mjs
# The keyboard link's browser backends (WebHID, the browser's clock) on their own harness page, against the plain
# tree's zarvo-kbsim through the stand-in for navigator.hid and its WebSocket bridge.
cmake --build build/web -j "$jobs" --target link-harness
ZARVO_KBSIM=$PWD/build/plain/src/sim/zarvo-kbsim ZARVO_HARNESS_DIR=$PWD/build/web/tests/web/hid \
  node --test tests/web/hid/*.test.mjs

# Every reader of outside data gets a few seconds of libFuzzer (clang, build/fuzz); README tells how to run longer.
./scripts/fuzz.sh 3
