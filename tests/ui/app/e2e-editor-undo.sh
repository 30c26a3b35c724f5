#!/usr/bin/env bash
# Undo, redo, copy and paste in the real editor with real X key events (xdotool under a private Xvfb): typing undone
# with Ctrl+Z and redone with Ctrl+Y and Ctrl+Shift+Z, a key copied with Ctrl+C and pasted into the next with
# Ctrl+V through the X clipboard. The texts are checked in the saved template, as zarvo-cli exports it.
# Usage: e2e-editor-undo.sh ZARVO ZARVO_KBSIM ZARVO_CLI
set -euo pipefail
editor=$1
kbsim=$2
cli=$3
. "$(dirname "$0")/editor-session.sh"
start_ps2_session "$editor" "$kbsim"
# "ab" typed, undone and redone; copied and pasted into the key below.
press "$main_window_name" a b ctrl+z ctrl+y ctrl+c Down ctrl+v
# The key below that: "xy" typed, undone, redone with the other redo key; then "z" typed and undone.
press "$main_window_name" Down x y ctrl+z ctrl+shift+z z ctrl+z
actual=$(saved_key_texts "$cli" "$work/undo.tpl")
expected='ab ab xy'
[ "$actual" = "$expected" ] || fail "key texts \"$actual\", expected \"$expected\""
echo "undo: passed"
