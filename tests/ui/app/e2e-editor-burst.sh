#!/usr/bin/env bash
# Keys typed faster than the editor handles them: a burst with no delay at all between the X key events, Caps Lock
# toggled inside it. Each key must take the Caps Lock state it was typed with, so the burst gives the same text as
# slow typing. Checked in the saved template, as zarvo-cli exports it.
# Usage: e2e-editor-burst.sh ZARVO ZARVO_KBSIM ZARVO_CLI
set -euo pipefail
editor=$1
kbsim=$2
cli=$3
. "$(dirname "$0")/editor-session.sh"
start_ps2_session "$editor" "$kbsim"
id=$(wait_for_window "$main_window_name")
xdotool windowfocus --sync "$id"
# All eleven presses and releases are in the X server's queue before the editor handles the first.
xdotool key --delay 0 a b c Caps_Lock d e f Caps_Lock g h i
actual=$(saved_key_texts "$cli" "$work/burst.tpl")
expected='abcDEFghi'
[ "$actual" = "$expected" ] || fail "key text \"$actual\", expected \"$expected\""
echo "burst: passed"
