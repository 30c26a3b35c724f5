#!/usr/bin/env bash
# The real editor against zarvo-kbsim under a private X server, driven with key presses as a user would: the port
# question, Read From KB and Write Into KB through the Configuration menu, message boxes, Save As.
# Usage: e2e-editor-transfers.sh ZARVO ZARVO_KBSIM ZARVO_CLI TEXT_TEMPLATE_FOLDER SCENARIO
set -euo pipefail
editor=$1
kbsim=$2
cli=$3
templates=$4
scenario=$5
. "$(dirname "$0")/editor-session.sh"
start_xvfb

port_dialog="Select Communication Port"
# A keyboard image as a user's template makes it: the TQ480 default text template, imported.
"$cli" import "$templates/TQ480.txt" --model TQ480 -o "$work/template.tpl"

choose_port() {  # ps2 | usb
  if [ "$1" = usb ]; then
    press "$port_dialog" Down Return
  else
    press "$port_dialog" Return  # PS/2 is preselected
  fi
}

mean_brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

case $scenario in
  cancel)
    start_editor "$editor"
    press "$port_dialog" Escape
    wait_for_exit
    [ "$exit_status" = 0 ] || fail "Cancel at the port question ended the editor with status $exit_status"
    [ ! -s "$work/transcript" ] || fail "Cancel showed something"
    ;;

  ps2-no-driver)
    export ZARVO_KBPORT=$work/no-driver-here.sock
    start_editor "$editor"
    choose_port ps2
    wait_for_line "^stop message: Can't open the KB driver\$"
    press Zarvo Return
    wait_for_exit
    [ "$exit_status" = 0 ] || fail "the missing driver ended the editor with status $exit_status"
    ;;

  usb-no-keyboard)
    start_kbsim "$kbsim" --no-keyboard
    start_editor "$editor"
    choose_port usb
    wait_for_line '^message: There is no TQ series keyboard connected!$'
    press Zarvo Return
    # The editor stays usable; Read and Write only repeat the message.
    message='^message: There is no TQ series keyboard connected!$'
    press "$main_window_name" alt+c r
    wait_for_lines "$message" 2
    press Zarvo Return
    wait_for_line '^transfer: read stopped before the first package'
    press "$main_window_name" alt+c w
    wait_for_lines "$message" 3
    press Zarvo Return
    wait_for_line '^transfer: write stopped before the first package'
    [ "$(grep -Ec "$message" "$work/transcript")" = 3 ] || fail "expected the message at start, on Read and on Write"
    ! grep -q '^progress:' "$work/transcript" || fail "a transfer started without a keyboard"
    kill -0 "$editor_pid" || fail "the editor ended"
    ;;

  read-save)
    start_kbsim "$kbsim" --image "$work/template.tpl"
    start_editor "$editor"
    choose_port ps2
    press "$main_window_name" alt+c r
    wait_for_line '^transfer: read completed' 40
    save_as "$work/read-back.tpl"
    cmp "$work/template.tpl" "$work/read-back.tpl" || fail "the saved template is not the keyboard's image"
    ;;

  read-fails)
    start_kbsim "$kbsim" --image "$work/template.tpl" --fail-package 2
    start_editor "$editor"
    choose_port ps2
    press "$main_window_name" alt+c r
    wait_for_line '^message: Data Read Error, Count=2$'
    press Zarvo Return
    wait_for_line '^transfer: read failed at package 2 '
    save_as "$work/after-failure.tpl"
    # The template is the blank one of its model: every key of the text export is empty.
    "$cli" export "$work/after-failure.tpl" --model TQ480 | tr -d '\r' >"$work/after-failure.txt"
    [ "$(wc -l <"$work/after-failure.txt")" -gt 100 ] || fail "short export"
    if grep -vq ',$' "$work/after-failure.txt"; then
      fail "keys left with content after the failed read: $(grep -v ',$' "$work/after-failure.txt" | head -n3)"
    fi
    "$cli" check "$work/after-failure.tpl" --model TQ480 >/dev/null || fail "the blank template is not sound"
    ;;

  write-ps2 | write-usb)
    port=${scenario#write-}
    start_kbsim "$kbsim" --save "$work/keyboard.bin"
    start_editor "$editor" "$work/template.tpl"
    choose_port "$port"
    id=$(wait_for_window "$main_window_name")
    import -window root -depth 8 "$work/before.png"
    press "$main_window_name" alt+c w
    if [ "$port" = ps2 ]; then
      # The progress display moves on while the keyboard takes its pauses, and the window paints itself when it
      # is shown again in the middle of the transfer.
      wait_for_line '^progress: step:8$'
      import -window root -depth 8 "$work/during-1.png"
      wait_for_line '^progress: step:24$'
      import -window root -depth 8 "$work/during-2.png"
      xdotool windowunmap --sync "$id"
      xdotool windowmap --sync "$id"
      sleep 0.5
      import -window root -depth 8 "$work/remapped.png"
      ! grep -q '^transfer:' "$work/transcript" || fail "the transfer was over before the checks (machine too slow)"
      [ "$(differing_pixels "$work/during-1.png" "$work/during-2.png")" -gt 0 ] || fail "the progress did not move"
      [ "$(differing_pixels "$work/before.png" "$work/during-1.png")" -gt 0 ] || fail "no progress display"
      awk -v m="$(mean_brightness "$work/remapped.png")" 'BEGIN { exit !(m > 0.5) }' ||
        fail "the window was not painted again while the transfer ran"
    fi
    wait_for_line '^transfer: write completed' 40
    for ((i = 0; i < 50; i++)); do [ -f "$work/keyboard.bin" ] && break; sleep 0.1; done
    cmp "$work/template.tpl" "$work/keyboard.bin" || fail "the keyboard does not hold the template"
    grep -q '^progress: step:64$' "$work/transcript" || fail "the progress display did not reach the end"
    sleep 0.5
    import -window root -depth 8 "$work/after.png"
    [ "$(differing_pixels "$work/before.png" "$work/after.png")" = 0 ] ||
      fail "the progress display was not wiped after the write"
    ;;

  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "$scenario: passed"
