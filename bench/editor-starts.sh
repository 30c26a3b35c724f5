#!/usr/bin/env bash
# Starts the editor many times under one private Xvfb, as the editor's e2e tests and bench/editor-transfer-timings.sh
# do (a simulated keyboard, the port answered in advance, a template to load), waits for its main window and ends
# it again, to find a start that fails once in many. A start whose window does not show is counted with how the
# editor ended, and its log (standard error) and transcript are kept in OUT_DIR.
# Usage: bench/editor-starts.sh BUILD_DIR STARTS OUT_DIR [PORT]   (PORT: ps2 or usb, default ps2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
starts=$2
out=$(realpath -m "$3")
port=${4:-ps2}
mkdir -p "$out"
editor=$build/src/ui/Zarvo
. tests/ui/app/editor-session.sh
start_xvfb
start_kbsim "$build/src/sim/zarvo-kbsim"
"$build/src/cli/zarvo-cli" import data/templates/TQ480.txt --model TQ480 -o "$work/template.tpl" 2>/dev/null ||
  cp "$out/template.tpl" "$work/template.tpl"

failed=0
for ((n = 1; n <= starts; n++)); do
  : >"$work/transcript"
  ZARVO_PORT=$port start_editor "$editor" "$work/template.tpl"
  shown=""
  for ((i = 0; i < 300; i++)); do
    if xdotool search --onlyvisible --name "^${main_window_name}\$" >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$shown" ]; then
    kill -TERM "$editor_pid" 2>/dev/null || true
    status=0
    wait "$editor_pid" || status=$?
  else
    kill -KILL "$editor_pid" 2>/dev/null || true
    status=0
    wait "$editor_pid" || status=$?
    failed=$((failed + 1))
    cp "$work/editor.log" "$out/editor-$n.log"
    cp "$work/transcript" "$out/transcript-$n.txt"
    echo "start $n: no window; the editor ended with status $status (log in $out/editor-$n.log)"
  fi
  editor_pid=""
done
echo "$starts starts, $failed without a window; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
