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
sims=()
stop_sims() {
  local pid
  for pid in "${sims[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap 'stop_sims; rm -rf "$work"' EXIT

start_sim() {  # start_sim NAME KEYBOARDS: a simulator with that many keyboards on $work/NAME.sock
  local i
  "$kbsim" --hid "$work/$1.sock" --usb-devices "$2" 2>>"$work/kbsim.log" &
  sims+=($!)
  for ((i = 0; i < 100; i++)); do
    [ -S "$work/$1.sock" ] && break
    sleep 0.05
  done
}

median() { sort -n | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }

seconds() {  # runs a command, prints its wall time in seconds; a failed run fails the bench
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# Both benches serve all the time; the runs alternate between them, so a machine that gets busier or quieter
# meanwhile weighs on both figures alike.
start_sim one 1
start_sim many "$bench"
# The simulator's blank template, read once, is what every run writes.
ZARVO_HID_SIM="$work/one.sock" "$cli" read --port usb -o "$work/template.bin" 2>/dev/null

printf '%-24s %9s %9s %9s %7s\n' "roll-out" floor "1 kb" "$bench kb" ratio
for variant in "write 16.0" "write+verify+backup 41.6"; do
  read -r name floor <<<"$variant"
  one=()
  many=()
  for ((r = 0; r < runs; r++)); do
    for sock in one many; do
      args=(write "$work/template.bin" --all)
      if [ "$name" != write ]; then
        rm -rf "$work/backups"
        args+=(--verify --backup "$work/backups")
      fi
      t=$(ZARVO_HID_SIM="$work/$sock.sock" seconds "$cli" "${args[@]}")
      if [ "$sock" = one ]; then one+=("$t"); else many+=("$t"); fi
    done
  done
  m1=$(printf '%s\n' "${one[@]}" | median)
  m8=$(printf '%s\n' "${many[@]}" | median)
  awk -v name="$name" -v floor="$floor" -v one="$m1" -v many="$m8" \
    'BEGIN { printf "%-24s %9.3f %9.3f %9.3f %7.3f\n", name, floor, one, many, many / one }'
  echo "  runs, 1 keyboard: ${one[*]}"
  echo "  runs, $bench keyboards: ${many[*]}"
done
echo "medians of $runs runs; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
