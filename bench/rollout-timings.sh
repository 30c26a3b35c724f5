#!/usr/bin/env bash
# Times a bench roll-out with the real programs: zarvo-cli write --all and apply --all against zarvo-kbsim
# --usb-devices N, for one keyboard and for N: write plain and with --verify --backup, apply on keyboards that hold
# the template already (one read) and on keyboards that differ (read, write, read back), and apply on the PS/2 port.
# The goals: N keyboards in at most 1.1 x the time of one, since every keyboard has its own worker and the
# keyboard's pauses (250 ms per written package, 200 ms per read one; 100 ms either way on PS/2) are what the time
# is made of; and an apply that finds the template already there within 1% of one read.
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

start_sim() {  # start_sim NAME KEYBOARDS: a simulator with that many keyboards on $work/NAME.sock (PS/2: NAME.port)
  local i
  "$kbsim" --hid "$work/$1.sock" --kbport "$work/$1.port" --usb-devices "$2" 2>>"$work/kbsim.log" &
  sims+=($!)
  for ((i = 0; i < 100; i++)); do
    [ -S "$work/$1.sock" ] && [ -S "$work/$1.port" ] && break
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
# A second template, one setting apart, for applies that find a keyboard to change: the runs alternate the two.
"$cli" settings "$work/template.bin" --model TQ480 --set keyboard.beep_on_key=false -o "$work/other.bin" >/dev/null

printf '%-24s %9s %9s %9s %7s\n' "roll-out" floor "1 kb" "$bench kb" ratio
for variant in "write 16.0" "write+verify+backup 41.6" "apply-unchanged 12.8" "apply-differs 41.6"; do
  read -r name floor <<<"$variant"
  one=()
  many=()
  for ((r = 0; r < runs; r++)); do
    for sock in one many; do
      case "$name" in
        write) args=(write "$work/template.bin" --all) ;;
        write+verify+backup)
          rm -rf "$work/backups"
          args=(write "$work/template.bin" --all --verify --backup "$work/backups")
          ;;
        # Every earlier run left the benches holding template.bin.
        apply-unchanged) args=(apply "$work/template.bin" --all) ;;
        apply-differs)
          templates=("$work/other.bin" "$work/template.bin")
          args=(apply "${templates[$((r % 2))]}" --all)
          ;;
      esac
      t=$(ZARVO_HID_SIM="$work/$sock.sock" seconds "$cli" "${args[@]}")
      if [ "$sock" = one ]; then one+=("$t"); else many+=("$t"); fi
    done
  done
  if [ "$name" = apply-differs ] && [ $((runs % 2)) = 1 ]; then
    # Leave the benches holding template.bin again.
    for sock in one many; do ZARVO_HID_SIM="$work/$sock.sock" "$cli" apply "$work/template.bin" --all >/dev/null; done
  fi
  m1=$(printf '%s\n' "${one[@]}" | median)
  m8=$(printf '%s\n' "${many[@]}" | median)
  awk -v name="$name" -v floor="$floor" -v one="$m1" -v many="$m8" \
    'BEGIN { printf "%-24s %9.3f %9.3f %9.3f %7.3f\n", name, floor, one, many, many / one }'
  echo "  runs, 1 keyboard: ${one[*]}"
  echo "  runs, $bench keyboards: ${many[*]}"
done

# One keyboard that holds the template: apply against a plain read of the same keyboard, on both links, the runs
# alternating. What apply adds to the read (listing, comparing, the report) shows as the ratio.
printf '%-24s %9s %9s %9s %7s\n' "one keyboard" floor read apply ratio
for port in usb ps2; do
  reads=()
  applies=()
  for ((r = 0; r < runs; r++)); do
    reads+=("$(ZARVO_HID_SIM="$work/one.sock" ZARVO_KBPORT="$work/one.port" \
      seconds "$cli" read --port "$port" -o "$work/read.bin")")
    applies+=("$(ZARVO_HID_SIM="$work/one.sock" ZARVO_KBPORT="$work/one.port" \
      seconds "$cli" apply "$work/template.bin" --port "$port")")
  done
  mr=$(printf '%s\n' "${reads[@]}" | median)
  ma=$(printf '%s\n' "${applies[@]}" | median)
  floor=12.8
  if [ "$port" = ps2 ]; then floor=6.4; fi
  awk -v name="apply-unchanged $port" -v floor="$floor" -v read="$mr" -v apply="$ma" \
    'BEGIN { printf "%-24s %9.3f %9.3f %9.3f %7.3f\n", name, floor, read, apply, apply / read }'
  echo "  runs, read: ${reads[*]}"
  echo "  runs, apply: ${applies[*]}"
done
echo "medians of $runs runs; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
