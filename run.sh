#!/usr/bin/env bash
# Builds the three programs (the editor Zarvo, zarvo-cli and zarvo-kbsim) and starts the editor in the folder of the
# default text templates (Load Default looks there). Arguments are passed on to the editor (a template file to load).
# A first run sets up build/plain as a Release build without tests, benchmarks and the Windows installer, which a
# first look at the editor does not need; ./test.sh later turns them on in the same folder.
#
# The editor gets a simulated keyboard (zarvo-kbsim) on both links, so Read From KB and Write Into KB work out of
# the box; the simulated keyboard's memory is kept in build/plain/kbsim/keyboard.bin, so what was written is still
# there at the next start. The simulator stops when the editor ends.
#   ./run.sh --real-keyboard [TEMPLATE]   talks to a real keyboard instead: USB through hidraw, PS/2 through the
#                                         port driver service ($ZARVO_KBPORT, default /run/zarvo/kbport.sock)
#
#   ./run.sh --web                        builds the browser editor and serves it on http://localhost:8480 until
#                                         Ctrl-C (scripts/serve-web.sh)
#
# Without a display it runs the editor under Xvfb instead, saves a screenshot of the main window and says where;
# the port question is then answered with $ZARVO_PORT (ps2 or usb; ps2 with the simulated keyboard).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  if [ $# -gt 0 ]; then
    echo "usage: ./run.sh --web" >&2
    exit 2
  fi
  exec ./scripts/serve-web.sh
fi
real_keyboard=0
if [ "${1:-}" = "--real-keyboard" ]; then
  real_keyboard=1
  shift
fi
./scripts/setup-deps.sh
if [ -f build/plain/CMakeCache.txt ]; then
  cmake -S . -B build/plain >/dev/null
else
  # The Windows programs (zarvo-cli.exe, the bundle, setup.exe) are for ./test.sh and for shipping.
  # shellcheck disable=SC2086 # ZARVO_CMAKE_ARGS: more -D options for this first configure, split at blanks
  cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF -DZARVO_BUILD_WINDOWS=OFF -DZARVO_UNITY_BUILD=ON \
    ${ZARVO_CMAKE_ARGS:-} >/dev/null
fi
cmake --build build/plain -j "$(nproc)" --target Zarvo zarvo-cli zarvo-kbsim

root=$(pwd)
editor=$root/build/plain/src/ui/Zarvo
kbsim=$root/build/plain/src/sim/zarvo-kbsim
arguments=()
for argument in "$@"; do
  arguments+=("$(realpath -m -- "$argument")")
done

simulator=""
sockets=""
stop_simulator() {
  if [ -n "$simulator" ]; then
    kill -TERM "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
  fi
  if [ -n "$sockets" ]; then rm -rf "$sockets"; fi
}
if [ "$real_keyboard" = 0 ]; then
  memory_folder=$root/build/plain/kbsim
  memory=$memory_folder/keyboard.bin
  mkdir -p "$memory_folder"
  # Unix socket paths are short (108 bytes), so the sockets live in a private temporary folder.
  sockets=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-kbsim.XXXXXX")
  trap stop_simulator EXIT
  start_memory=()
  if [ -f "$memory" ]; then start_memory=(--image "$memory"); fi
  "$kbsim" --hid "$sockets/hid.sock" --kbport "$sockets/kbport.sock" "${start_memory[@]}" --save "$memory" \
    2>"$memory_folder/kbsim.log" &
  simulator=$!
  for ((i = 0; i < 100; i++)); do
    [ -S "$sockets/hid.sock" ] && [ -S "$sockets/kbport.sock" ] && break
    if ! kill -0 "$simulator" 2>/dev/null; then
      echo "The keyboard simulator did not start:" >&2
      cat "$memory_folder/kbsim.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  export ZARVO_HID_SIM=$sockets/hid.sock ZARVO_KBPORT=$sockets/kbport.sock
  echo "Simulated keyboard on PS/2 and USB; its memory is kept in $memory (./run.sh --real-keyboard for a real one)."
fi

cd build/plain/templates
status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$editor" "${arguments[@]}" || status=$?
  exit "$status"
fi
screenshot=${ZARVO_SCREENSHOT:-$root/build/plain/zarvo-screenshot.png}
if [ "$real_keyboard" = 0 ]; then export ZARVO_PORT=${ZARVO_PORT:-ps2}; fi
echo "No display found: running the editor under Xvfb to take a screenshot."
ZARVO_SCREENSHOT=$screenshot xvfb-run -a -s "-screen 0 1024x768x24" "$editor" "${arguments[@]}" || status=$?
exit "$status"
