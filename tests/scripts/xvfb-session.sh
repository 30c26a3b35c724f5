#!/usr/bin/env bash
# The private X server of the editor's e2e tests and benches (start_xvfb in tests/ui/app/editor-session.sh) must take
# a client right after the last one has left: those scripts start the editor again as soon as the previous one
# ended, and search for windows with short-lived xdotool clients. An X server that resets when its last client
# leaves refuses connections meanwhile, and an editor started then aborts ("could not connect to display").
# Usage: xvfb-session.sh SOURCE_DIR
set -euo pipefail
source=$1
for program in Xvfb xdotool; do
  command -v "$program" >/dev/null || { echo "$program is not installed: skipped"; exit 77; }
done
. "$source/tests/ui/app/editor-session.sh"
start_xvfb
# One client after the other, each the only one: with a reset after each, a few in a hundred are refused.
refused=0
for ((i = 0; i < 300; i++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 || refused=$((refused + 1))
done
[ "$refused" = 0 ] || fail "the X server refused $refused of 300 clients that came one after the other"
echo "300 clients one after the other, none refused"
