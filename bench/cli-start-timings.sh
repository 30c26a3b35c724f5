#!/usr/bin/env bash
# What starting zarvo-cli costs as a whole process, against the cheapest process there is: /bin/true, `zarvo-cli
# models` (start, print six lines) and `zarvo-cli diff` of two template files a key and a setting apart (start, read
# both, compare, print), in one hyperfine run so all three see the same machine. A script that asks zarvo-cli once
# per till pays the start every time; the goal is a median within 3 ms of /bin/true's. Run it on an otherwise idle
# machine: on a busy one the figures say more about the other work than about zarvo-cli.
# Prints hyperfine's summary, then each command's median and how far it is above /bin/true's.
# Usage: bench/cli-start-timings.sh [ZARVO_CLI] [RUNS]     (defaults: build/plain/src/cli/zarvo-cli, 200)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath -m "${1:-build/plain/src/cli/zarvo-cli}")
runs=${2:-200}
[ -x "$cli" ] || { echo "missing $cli; build first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (apt-get install hyperfine)" >&2; exit 1; }
[ "$runs" -ge 100 ] || { echo "at least 100 runs, for a median that holds still" >&2; exit 2; }

work=$(mktemp -d /tmp/zarvo-cli-start.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$cli" import data/templates/TQ480.txt --model TQ480 -o "$work/store.tpl"
"$cli" export "$work/store.tpl" --model TQ480 | sed 's/^F1,.*/F1,Coffee[CR]\r/' >"$work/keys-2.txt"
"$cli" import "$work/keys-2.txt" --model TQ480 --base "$work/store.tpl" -o "$work/store-2.tpl"
"$cli" settings "$work/store-2.tpl" --model TQ480 --set keyboard.beep_on_key=false -o "$work/store-2.tpl" >/dev/null
status=0
"$cli" diff "$work/store.tpl" "$work/store-2.tpl" >/dev/null || status=$?
[ "$status" = 1 ] || { echo "zarvo-cli diff ended with $status, not 1 (different)" >&2; exit 1; }

echo "zarvo-cli: $cli"
echo "shared libraries: $(ldd "$cli" | awk '$1 !~ /^linux-vdso/ { print $1 }' | xargs)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# diff's status 1 is its answer "different", not a failure: -i keeps hyperfine from stopping at it.
hyperfine --shell=none --warmup 20 --runs "$runs" -i --style basic --export-json "$work/times.json" \
  --command-name /bin/true /bin/true \
  --command-name "zarvo-cli models" "$cli models" \
  --command-name "zarvo-cli diff" "$cli diff $work/store.tpl $work/store-2.tpl"

# hyperfine writes one "command" and later one "median" per result, in the order given.
awk -F': *' '
  /"command":/ { gsub(/[",]/, "", $2); names[++n] = $2 }
  /"median":/ { gsub(/,/, "", $2); medians[++m] = $2 * 1000 }
  END {
    for (i = 1; i <= n; i++) {
      printf "%-18s median %7.2f ms", names[i], medians[i]
      if (i > 1) printf "   %+6.2f ms against /bin/true", medians[i] - medians[1]
      printf "\n"
    }
  }' "$work/times.json"
