#!/usr/bin/env bash
# The editor e2e tests' and benches' session helpers (tests/ui/app/editor-session.sh) when the editor dies at start:
# the wait for its window ends at once, and what is needed to find out why is printed before the session's folder
# is removed: the editor's log (standard error) and how it ended (status and signal).
# Usage: editor-session-failure.sh SOURCE_DIR
set -euo pipefail
source=$1
for program in Xvfb xdotool; do
  command -v "$program" >/dev/null || { echo "$program is not installed: skipped"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-session-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# An "editor" that says something on standard error and aborts, as a Qt program does on a fatal error.
cat >"$scratch/editor" <<'FAKE'
#!/bin/sh
echo "qt.qpa.xcb: something went wrong before the window" >&2
kill -ABRT $$
FAKE
chmod +x "$scratch/editor"

start=$SECONDS
status=0
bash -c '
  set -euo pipefail
  . "$1/tests/ui/app/editor-session.sh"
  start_xvfb
  start_editor "$2"
  press "$main_window_name" ctrl+s
' session "$source" "$scratch/editor" >"$scratch/out" 2>&1 || status=$?
[ "$status" != 0 ] || fail "the session went on without the editor: $(cat "$scratch/out")"
[ "$((SECONDS - start))" -lt 15 ] || fail "the wait for the window took $((SECONDS - start)) s after the editor had ended"
for expected in "FAIL: no window \".* - Orvane  Programmable Keyboard\": the editor ended" "--- editor log (standard error)" \
  "qt.qpa.xcb: something went wrong before the window" \
  "--- the editor had ended by itself, with status 134 (signal ABRT)"; do
  grep -qF -- "$expected" "$scratch/out" || fail "no line \"$expected\" in: $(cat "$scratch/out")"
done
echo "a start that dies is reported at once with the editor's log and signal"
