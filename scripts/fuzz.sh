#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 3 seconds, every target)
# Each run starts from the starting corpus in fuzz/corpus/<target> and keeps what it finds interesting in
# build/fuzz/corpus/<target>, so a longer run goes on where the last one stopped. A crash, a sanitizer report or a
# broken property stops the run with a non-zero status and leaves the input in build/fuzz/findings/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(image_decode key_codec text_template cli_hex sim_wire port_wire reader_settings template_diff)
fi

CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz -G Ninja >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
  work=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  log=build/fuzz/$target.log
  if build/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $target: $runs runs in ${seconds}s, $rate per second, nothing found"
  else
    echo "fuzz $target: FOUND A FAULT (input in $findings, log in $log)" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY)|^ +#[0-9]+ .* in (zarvo|LLVMFuzzerTestOneInput)' "$log" | head -20 >&2 || true
    status=1
  fi
done
exit $status
