#!/usr/bin/env bash
# Builds everything and starts the editor Zarvo in the folder of the default text templates (Load Default looks
# there). Without a display it runs the editor under Xvfb instead, saves a screenshot of the main window and says
# where. Arguments are passed on to the editor (a template file to load).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/plain -j "$(nproc)"

root=$(pwd)
editor=$root/build/plain/src/ui/Zarvo
arguments=()
for argument in "$@"; do
  arguments+=("$(realpath -m -- "$argument")")
done
cd build/plain/templates
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$editor" "${arguments[@]}"
fi
screenshot=${ZARVO_SCREENSHOT:-$root/build/plain/zarvo-screenshot.png}
echo "No display found: running the editor under Xvfb to take a screenshot."
ZARVO_SCREENSHOT=$screenshot xvfb-run -a -s "-screen 0 1024x768x24" "$editor" "${arguments[@]}"
