#!/usr/bin/env bash
# Builds everything and starts Zarvo's main program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain -j "$(nproc)"
exec build/plain/src/cli/zarvo-cli --help
