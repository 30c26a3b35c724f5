# Sourced by the tests that drive the real editor against zarvo-kbsim: a private X server (Xvfb, display number
# from -displayfd), the editor started in the test's own folder with a private profile and its transcript on a
# file, and helpers that wait for windows and transcript lines. Everything stops when the script exits. It brings
# scripts/kbsim-session.sh with it ($work, start_kbsim, stop_kbsim): one file to source, one folder per session.
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/kbsim-session.sh"
xvfb=""
editor_pid=""
stop_editor_session() {
  local outcome=$? status
  if [ -n "$editor_pid" ]; then
    if [ "$outcome" != 0 ] && ! kill -0 "$editor_pid" 2>/dev/null; then
      status=0
      wait "$editor_pid" 2>/dev/null || status=$?
      if [ "$status" -gt 128 ]; then
        echo "--- the editor had ended by itself, with status $status (signal $(kill -l "$status"))" >&2
      else
        echo "--- the editor had ended by itself, with status $status" >&2
      fi
    fi
    kill -TERM "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb" ]; then
    kill -TERM "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  stop_kbsim
}
trap stop_editor_session EXIT

# The transcript and the editor's own output on standard error: the folder with them is removed when the script
# exits, and a start that fails once in many is seen only here. (How the editor ended is said on exit, by the shell
# that started it: fail may run in a subshell.)
fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/transcript" ]; then
    echo "--- editor transcript" >&2
    cat "$work/transcript" >&2
  fi
  if [ -s "$work/editor.log" ]; then
    echo "--- editor log (standard error)" >&2
    cat "$work/editor.log" >&2
  fi
  exit 1
}

# -noreset: by default the X server resets when its last client disconnects (the editor that was just ended, an
# xdotool search), and an editor started during the reset cannot connect ("could not connect to display") and
# aborts: about one start in thirty when the editor is started again and again.
start_xvfb() {
  local i
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for ((i = 0; i < 100; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$work/display")
}

# start_ps2_session EDITOR KBSIM: the start the typing tests share: the private X server, a simulated keyboard, and
# the editor on the PS/2 port with a new template.
start_ps2_session() {
  local editor=$1 kbsim=$2
  start_xvfb
  start_kbsim "$kbsim"
  export ZARVO_PORT=ps2
  start_editor "$editor"
}

# start_editor EDITOR [ARGUMENTS...]: the editor in $work, its transcript in $work/transcript.
start_editor() {
  local editor=$1
  shift
  mkdir -p "$work/config"
  # The editor must show real windows on the private X server, also when ctest runs with the offscreen platform.
  (cd "$work" && exec env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" ZARVO_TRANSCRIPT=1 "$editor" "$@" \
     >"$work/transcript" 2>"$work/editor.log") &
  editor_pid=$!
}

# wait_for_window NAME [SECONDS]: prints the id of the first visible window whose name matches NAME exactly.
wait_for_window() {
  local name=$1 seconds=${2:-20} id i
  for ((i = 0; i < seconds * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    # An editor that has ended shows no window: said at once, with how it ended.
    if [ -n "$editor_pid" ] && ! kill -0 "$editor_pid" 2>/dev/null; then fail "no window \"$name\": the editor ended"; fi
    sleep 0.1
  done
  fail "no window \"$name\""
}

# press NAME KEYS...: gives the window NAME the focus and presses the keys in it.
press() {
  local id
  id=$(wait_for_window "$1")
  shift
  xdotool windowfocus --sync "$id"
  xdotool key --delay 80 "$@"
}

# wait_for_line PATTERN [SECONDS]: waits until the transcript has a line matching the extended regex PATTERN.
wait_for_line() {
  local pattern=$1 seconds=${2:-30} i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -Eq -- "$pattern" "$work/transcript" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no transcript line matching \"$pattern\""
}

# wait_for_lines PATTERN COUNT [SECONDS]: waits until COUNT transcript lines match the extended regex PATTERN.
wait_for_lines() {
  local pattern=$1 count=$2 seconds=${3:-30} i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(grep -Ec -- "$pattern" "$work/transcript" 2>/dev/null)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "fewer than $count transcript lines matching \"$pattern\""
}

# wait_for_exit [SECONDS]: waits for the editor to end and sets $exit_status. Not to be run in a subshell: only
# this shell can collect the editor's status.
exit_status=""
wait_for_exit() {
  local seconds=${1:-20} i
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$editor_pid" 2>/dev/null; then
      exit_status=0
      wait "$editor_pid" || exit_status=$?
      editor_pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "the editor did not end"
}

main_window_name='.* - Orvane  Programmable Keyboard'

# save_as FILE: Save As (Ctrl+S in the main window; a template with no file asks for the name) under FILE.
save_as() {
  local target=$1 id i
  press "$main_window_name" ctrl+s
  id=$(wait_for_window "Save As")
  xdotool windowfocus --sync "$id"
  xdotool key ctrl+a
  xdotool type --delay 20 "$target"
  xdotool key Return
  for ((i = 0; i < 100; i++)); do
    [ -f "$target" ] && return 0
    sleep 0.1
  done
  fail "Save As wrote no $target"
}

# saved_key_texts ZARVO_CLI FILE: saves the template under FILE with Save As and prints the texts of the keys that
# have content, in list order and joined by blanks, as zarvo-cli exports them.
saved_key_texts() {
  local cli=$1 file=$2
  save_as "$file"
  "$cli" export "$file" --model TQ480 | tr -d '\r' >"$file.txt"
  grep -v ',$' "$file.txt" | cut -d, -f2- | paste -sd' '
}
