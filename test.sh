#!/usr/bin/env bash
# Runs every test: a plain build and a build under AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

jobs=$(nproc)
for config in plain sanitize; do
  dir=build/$config
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if [ "$config" = sanitize ]; then
    flags=(-DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON -DZARVO_BUILD_BENCH=OFF)
  fi
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Leak reports from the windowing libraries are not ours; address and UB errors still fail the run.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

# Every reader of outside data gets a few seconds of libFuzzer (clang, build/fuzz); README tells how to run longer.
./scripts/fuzz.sh 3
