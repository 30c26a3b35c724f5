#!/usr/bin/env bash
# Times a bench roll-out with the real programs: zarvo-cli write --all against zarvo-kbsim --usb-devices N, for one
# keyboard and for N, plain and with --verify --backup. The goal: N keyboards in at most 1.1 x the time of one,
# since every keyboard has its own worker and the keyboard's pauses (250 ms per written package, 200 ms per read
# one) are what the time is made of.
# Usage: bench/rollout-timings.sh [BUILD_DIR] [RUNS] [N]     (defaults: build/plain, 3, 8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
runs=${2:-3}
bench=${3:-8}
kbsim=$build/src/sim/zarvo-kbsim
cli=$build/src/cli/zarvo-cli
for program in "$kbsim" "$cli"; do
  [ -x "$program" ] || { echo "missing $program; build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/zarvo-rollout.XXXXXX)
sim=""
stop_sim() {
  if [ -n "$sim" ]; then
    kill -TERM "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    sim=""
  fi
}
trap 'stop_sim; rm -rf "$work"' EXIT

start_sim() {  # start_sim KEYBOARDS: a fresh simulator with that many keyboards on $work/hid.sock
  local i
  stop_sim
  "$kbsim" --hid "$work/hid.sock" --usb-devices "$1" 2>>"$work/kbsim.log" &
  sim=$!
  for ((i = 0; i < 100; i++)); do
    [ -S "$work/hid.sock" ] && break
    sleep 0.05
  done
  export ZARVO_HID_SIM="$work/hid.sock"
}

median() { sort -n | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }

seconds() {  # runs a command, prints its wall time in seconds; a failed run fails the bench
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# The simulator's blank template, read once, is what every run writes.
start_sim 1
"$cli" read --port usb -o "$work/template.bin" 2>/dev/null

printf '%-24s %9s %9s %9s %7s\n' "roll-out" floor "1 kb" "$bench kb" ratio
for variant in "write 16.0" "write+verify+backup 41.6"; do
  read -r name floor <<<"$variant"
  declare -A result=()
  for keyboards in 1 "$bench"; do
    start_sim "$keyboards"
    times=()
    for ((r = 0; r < runs; r++)); do
      args=(write "$work/template.bin" --all)
      if [ "$name" != write ]; then
        rm -rf "$work/backups"
        args+=(--verify --backup "$work/backups")
      fi
      times+=("$(seconds "$cli" "${args[@]}")")
    done
    result[$keyboards]=$(printf '%s\n' "${times[@]}" | median)
  done
  awk -v name="$name" -v floor="$floor" -v one="${result[1]}" -v many="${result[$bench]}" \
    'BEGIN { printf "%-24s %9.3f %9.3f %9.3f %7.3f\n", name, floor, one, many, many / one }'
done
echo "medians of $runs runs; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
