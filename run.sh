#!/usr/bin/env bash
# Builds the three programs (the editor Zarvo, zarvo-cli and zarvo-kbsim) and starts the editor in the folder of the
# default text templates (Load Default looks there). A template file given is loaded at start.
# A first run sets up build/plain as a Release build without tests, benchmarks and the Windows installer, which a
# first look at the editor does not need; ./test.sh later turns them on in the same folder.
#
# The editor gets a simulated keyboard (zarvo-kbsim) on both links, so Read From KB and Write Into KB work out of
# the box; the simulated keyboard's memory is kept in build/plain/kbsim/keyboard.bin, so what was written is still
# there at the next start. The simulator stops when the editor ends.
#
#   ./run.sh --web                        builds the browser editor and serves it on http://localhost:8480 until
#                                         Ctrl-C (scripts/serve-web.sh)
#
# Without a display it runs the editor under Xvfb instead, saves a screenshot of the main window and says where;
# the port question is then answered with $ZARVO_PORT (ps2 or usb; ps2 with the simulated keyboard). Nobody can
# answer a message box there: a run that has not ended after $ZARVO_SCREENSHOT_SECONDS (60) seconds is stopped and
# prints the message box's text.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'USAGE'
Usage: ./run.sh [OPTIONS] [TEMPLATE]
       ./run.sh --web
Builds Zarvo, zarvo-cli and zarvo-kbsim in build/plain and starts the editor with a simulated keyboard on both
links (TEMPLATE: a template file to load at start).

Options:
  --real-keyboard   a real keyboard instead: USB through hidraw, PS/2 through the port driver service
                    ($ZARVO_KBPORT, default /run/zarvo/kbport.sock)
  --web             builds the browser editor instead and serves it on http://localhost:8480 until Ctrl-C
                    (alone: no template, no other option)
  -h, --help        this text

Without a display the editor runs under Xvfb, saves a screenshot of its main window ($ZARVO_SCREENSHOT, default
build/plain/zarvo-screenshot.png) and ends; one that has not ended after $ZARVO_SCREENSHOT_SECONDS seconds (60),
for instance on a message box, is stopped with its message and status 1.
USAGE
}

refuse() {  # refuse MESSAGE: bad usage, said with the usage text
  echo "run.sh: $1" >&2
  usage >&2
  exit 2
}

# One option per case; options come before or after the template, and -- ends them (a template named "-x").
real_keyboard=0
web=0
templates=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --real-keyboard) real_keyboard=1 ;;
    --web) web=1 ;;
    -h | --help)
      usage
      exit 0
      ;;
    --)
      shift
      templates+=("$@")
      break
      ;;
    -*) refuse "unknown option $1" ;;
    *) templates+=("$1") ;;
  esac
  shift
done
[ "${#templates[@]}" -le 1 ] || refuse "one template at most: ${templates[*]}"
if [ "$web" = 1 ]; then
  [ "$real_keyboard" = 0 ] && [ "${#templates[@]}" = 0 ] || refuse "--web takes no template and no other option"
  exec ./scripts/serve-web.sh
fi
screenshot_seconds=${ZARVO_SCREENSHOT_SECONDS:-60}
[[ "$screenshot_seconds" =~ ^[1-9][0-9]*$ ]] || refuse "ZARVO_SCREENSHOT_SECONDS is not a number of seconds: $screenshot_seconds"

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
for argument in "${templates[@]}"; do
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
# A private X server and the editor's transcript (every message box's text on standard output), so that an editor
# waiting on a message box is stopped with what the box says instead of waiting for ever.
xwork=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-screenshot.XXXXXX")
xvfb=""
editor_pid=""
stop_screenshot_run() {
  if [ -n "$editor_pid" ]; then kill -KILL "$editor_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then
    kill -TERM "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$xwork"
  stop_simulator
}
trap stop_screenshot_run EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xwork/display" 2>"$xwork/xvfb.log" &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$xwork/display" ] && break
  sleep 0.1
done
if [ ! -s "$xwork/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$xwork/xvfb.log" >&2
  exit 1
fi
DISPLAY=:$(head -n1 "$xwork/display") QT_QPA_PLATFORM=xcb ZARVO_SCREENSHOT=$screenshot ZARVO_TRANSCRIPT=1 \
  "$editor" "${arguments[@]}" >"$xwork/transcript" &
editor_pid=$!
for ((i = 0; i < screenshot_seconds * 10; i++)); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$editor_pid" 2>/dev/null; then
  kill -TERM "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
  cat "$xwork/transcript"
  boxes=$(sed -n 's/^\(stop message\|message\|question\): //p' "$xwork/transcript")
  if [ -n "$boxes" ]; then
    echo "The editor waited on a message box for $screenshot_seconds s, and without a display nobody can answer it:" >&2
    sed 's/^/  /' <<<"$boxes" >&2
  else
    echo "The editor did not take its screenshot within $screenshot_seconds s." >&2
  fi
  exit 1
fi
wait "$editor_pid" || status=$?
editor_pid=""
cat "$xwork/transcript"
exit "$status"
