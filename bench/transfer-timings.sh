#!/usr/bin/env bash
# Times whole transfers with the real programs: zarvo-cli against zarvo-kbsim, USB and PS/2, write and read.
# The keyboard's fixed pauses make the floor (USB write 64 x 250 ms, USB read 64 x 200 ms, PS/2 64 x 100 ms);
# the figure that matters is how far above the floor a transfer ends, process start included.
# Usage: bench/transfer-timings.sh [BUILD_DIR] [RUNS]     (defaults: build/plain, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
runs=${2:-5}
kbsim=$build/src/sim/zarvo-kbsim
cli=$build/src/cli/zarvo-cli
for program in "$kbsim" "$cli"; do
  [ -x "$program" ] || { echo "missing $program; build first" >&2; exit 1; }
done

. scripts/kbsim-session.sh
start_kbsim "$kbsim"
# The simulator starts with a blank template; reading it gives the file the writes send.
"$cli" read --port ps2 -o "$work/template.bin" 2>/dev/null

seconds() {  # runs a command, prints its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# Starting zarvo-cli itself (loading its libraries) is part of every figure below; measured alone here.
startup=$(for ((r = 0; r < runs; r++)); do seconds "$cli" --help; done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')

printf '%-10s %8s %8s %8s %8s %10s %14s\n' transfer floor median min max "over floor" "w/o startup"
for transfer in "usb write 16.0" "usb read 12.8" "ps2 write 6.4" "ps2 read 6.4"; do
  read -r port direction floor <<<"$transfer"
  times=()
  for ((r = 0; r < runs; r++)); do
    if [ "$direction" = write ]; then
      times+=("$(seconds "$cli" write "$work/template.bin" --port "$port")")
    else
      times+=("$(seconds "$cli" read --port "$port" -o "$work/read.bin")")
    fi
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$port $direction" -v floor="$floor" -v startup="$startup" '
    { t[NR] = $1 }
    END {
      median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-10s %8.3f %8.3f %8.3f %8.3f %+9.2f%% %+13.2f%%\n", name, floor, median, t[1], t[NR],
             (median / floor - 1) * 100, ((median - startup) / floor - 1) * 100
    }'
done
echo "zarvo-cli start-up alone (median): $startup s; runs per transfer: $runs; machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
