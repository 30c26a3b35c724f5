#!/usr/bin/env bash
# Typing key content into the real editor with real X key events (xdotool under a private Xvfb): Shift, Enter, the
# ESC prefix, the keypad with Num Lock on and off, and a Key Edit command with its dialog from the menu. The typed
# texts are checked in the saved template, as zarvo-cli exports it.
# Usage: e2e-editor-typing.sh ZARVO ZARVO_KBSIM ZARVO_CLI
set -euo pipefail
editor=$1
kbsim=$2
cli=$3
. "$(dirname "$0")/editor-session.sh"
start_ps2_session "$editor" "$kbsim"
press "$main_window_name" shift+a b Return
# The next key down: ESC then F1 puts in the F1 key's word.
press "$main_window_name" Down Escape F1
# The next key down: keypad 7 types 7 while Num Lock is on and moves the caret home while it is off.
press "$main_window_name" Down Num_Lock KP_Home Num_Lock KP_Home x
# Key Edit > Insert Delay Time: the number edit starts with the focus, so 15 and Enter go in at once.
press "$main_window_name" alt+k d
press "Put Delay Time" 1 5 Return
# Only the three keys typed into have content, in list order.
actual=$(saved_key_texts "$cli" "$work/typed.tpl")
expected='Ab[CR] [F1] x[Delay15]7'
[ "$actual" = "$expected" ] || fail "key texts \"$actual\", expected \"$expected\""
echo "typing: passed"
