#!/usr/bin/env bash
# Times Read From KB and Write Into KB in the real editor against zarvo-kbsim, under a private Xvfb: the commands
# are given with key presses, and the editor's transcript tells how long each command took, from the start of its
# handler to its end (progress display, messages and the final repaint request included). The keyboard's fixed
# pauses make the floor (USB write 64 x 250 ms, USB read 64 x 200 ms, PS/2 64 x 100 ms).
# Usage: bench/editor-transfer-timings.sh [BUILD_DIR] [RUNS] [TRANSFER...]
#        (defaults: build/plain, 3, all four; a TRANSFER is usb-write, usb-read, ps2-write or ps2-read)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
wanted=${*:-usb-write usb-read ps2-write ps2-read}
editor=$(realpath "$build/src/ui/Zarvo")
kbsim=$(realpath "$build/src/sim/zarvo-kbsim")
cli=$(realpath "$build/src/cli/zarvo-cli")
for program in "$editor" "$kbsim" "$cli"; do
  [ -x "$program" ] || { echo "missing $program; build first" >&2; exit 1; }
done
. tests/ui/app/editor-session.sh
start_xvfb
start_kbsim "$kbsim"
"$cli" import data/templates/TQ480.txt --model TQ480 -o "$work/template.tpl"

printf '%-10s %8s %8s %8s %8s %10s\n' transfer floor median min max "over floor"
for transfer in "usb write 16.0" "usb read 12.8" "ps2 write 6.4" "ps2 read 6.4"; do
  read -r port direction floor <<<"$transfer"
  [[ " $wanted " == *" $port-$direction "* ]] || continue
  : >"$work/transcript"
  ZARVO_PORT=$port start_editor "$editor" "$work/template.tpl"
  key=r
  [ "$direction" = write ] && key=w
  for ((r = 1; r <= runs; r++)); do
    press "$main_window_name" alt+c "$key"
    for ((i = 0; i < 600; i++)); do
      [ "$(grep -c '^transfer: ' "$work/transcript")" -ge "$r" ] && break
      sleep 0.1
    done
  done
  grep '^transfer: ' "$work/transcript" | grep -q -v ' completed in ' && { cat "$work/transcript" >&2; exit 1; }
  grep '^transfer: ' "$work/transcript" | sed 's/.* in \([0-9]*\) ms/\1/' | sort -n |
    awk -v name="$port $direction" -v floor="$floor" '
      { t[NR] = $1 / 1000 }
      END {
        median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%-10s %8.3f %8.3f %8.3f %8.3f %+9.2f%%\n", name, floor, median, t[1], t[NR], (median / floor - 1) * 100
      }'
  kill -TERM "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
done
echo "runs per transfer: $runs; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
