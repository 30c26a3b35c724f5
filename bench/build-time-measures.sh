#!/usr/bin/env bash
# What each build-time measure of ./run.sh's first build gives: builds the three programs (Zarvo, zarvo-cli,
# zarvo-kbsim) from scratch once per configuration, one after the other, and prints the wall-clock and CPU seconds
# and the build steps of each. No compiler cache is used (CMAKE_*_COMPILER_LAUNCHER is cleared), so the figures are
# those of a new machine; run it on an otherwise idle machine, the builds themselves use every core.
# A virtual machine's speed drifts by a third over minutes, so run it twice, the second time with the names in the
# opposite order, and compare figures of one run only.
#   bench/build-time-measures.sh [WORK_DIR] [NAME...]   the configurations below, all or the named ones in the
#                                                       order named; WORK_DIR default /var/tmp/zarvo-build-times
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/var/tmp/zarvo-build-times}
shift || true
jobs=$(nproc)

# name | build type | precompiled headers | unity
# "O3" is a build type of its own so that the project's -O3 to -O2 change of Release does not touch it: it is what
# Release compiled with before.
configurations=(
  "o3|O3|OFF|OFF"
  "o2-debug-info|RelWithDebInfo|OFF|OFF"
  "o2|Release|OFF|OFF"
  "o2-pch|Release|ON|OFF"
  "o2-unity|Release|OFF|ON"
  "o2-pch-unity|Release|ON|ON"
)
if [ $# -gt 0 ]; then
  wanted=()
  for name in "$@"; do
    found=0
    for entry in "${configurations[@]}"; do
      if [ "${entry%%|*}" = "$name" ]; then wanted+=("$entry"); found=1; fi
    done
    [ "$found" = 1 ] || { echo "build-time-measures.sh: no configuration $name" >&2; exit 2; }
  done
  configurations=("${wanted[@]}")
fi

mkdir -p "$work"
printf '%-14s %8s %8s %6s\n' configuration "wall s" "CPU s" steps
for entry in "${configurations[@]}"; do
  IFS='|' read -r name type pch unity <<<"$entry"
  build=$work/$name
  rm -rf "$build"
  flags=()
  if [ "$type" = O3 ]; then flags=("-DCMAKE_CXX_FLAGS_O3=-O3 -DNDEBUG"); fi
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${flags[@]}" \
    -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF -DZARVO_BUILD_WINDOWS=OFF \
    -DZARVO_PRECOMPILE_HEADERS="$pch" -DZARVO_UNITY_BUILD="$unity" \
    -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= >"$work/$name.configure.log"
  start=$(date +%s.%N)
  # The CPU seconds of the build's children, read from the shell that waited for them.
  cpu=$(bash -c 'cmake --build "$1" -j "$2" --target Zarvo zarvo-cli zarvo-kbsim >"$3" 2>&1 || exit 1; times' \
        _ "$build" "$jobs" "$work/$name.build.log" | tail -1) || {
    echo "$name: build failed, see $work/$name.build.log" >&2
    exit 1
  }
  end=$(date +%s.%N)
  steps=$(grep -vc '^#' "$build/.ninja_log")
  awk -v n="$name" -v s="$start" -v e="$end" -v cpu="$cpu" -v steps="$steps" 'BEGIN {
    split(cpu, c, /[ ms]+/)
    printf "%-14s %8.0f %8.0f %6d\n", n, e - s, c[1] * 60 + c[2] + c[3] * 60 + c[4], steps
  }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
