#!/usr/bin/env bash
# Times zarvo-cli diff of two files as a whole process, the way a script or a technician runs it: start, read both
# files, compare, print. The goal is at most 20 ms. Cases: a key and a setting apart (the usual roll-out), two
# templates of different models (every key and every settings byte apart: the most work the settings' bit-by-bit
# accounting does), a text template against a template, and, as the floor, `zarvo-cli models`, which starts the
# program and prints six lines. With hyperfine (Debian package hyperfine) its mean and deviation; without it, the
# mean of a loop timed by the shell.
# Usage: bench/diff-timings.sh [BUILD_DIR] [RUNS]     (defaults: build/plain, 200)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
runs=${2:-200}
cli=$build/src/cli/zarvo-cli
[ -x "$cli" ] || { echo "missing $cli; build first" >&2; exit 1; }

work=$(mktemp -d /tmp/zarvo-diff.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$cli" import data/templates/TQ480.txt --model TQ480 -o "$work/store.tpl"
"$cli" export "$work/store.tpl" --model TQ480 | sed 's/^F1,.*/F1,Coffee[CR]\r/' >"$work/keys-2.txt"
"$cli" import "$work/keys-2.txt" --model TQ480 --base "$work/store.tpl" -o "$work/store-2.tpl"
"$cli" settings "$work/store-2.tpl" --model TQ480 --set keyboard.beep_on_key=false -o "$work/store-2.tpl" >/dev/null
"$cli" import data/templates/MV110.txt --model MV110 -o "$work/mv110.tpl"

names=("one key and one setting" "TQ480 against MV110 templates" "text template against template" "zarvo-cli models")
commands=("$cli diff $work/store.tpl $work/store-2.tpl"
  "$cli diff $work/store.tpl $work/mv110.tpl"
  "$cli diff $work/keys-2.txt $work/store.tpl"
  "$cli models")
for i in 0 1 2; do
  status=0
  ${commands[$i]} >/dev/null || status=$?
  [ "$status" = 1 ] || { echo "${names[$i]}: zarvo-cli diff ended with $status, not 1 (different)" >&2; exit 1; }
done

if command -v hyperfine >/dev/null; then
  arguments=()
  for i in "${!names[@]}"; do arguments+=(--command-name "${names[$i]}" "${commands[$i]}"); done
  hyperfine --shell=none --warmup 10 --runs "$runs" -i --style basic "${arguments[@]}"
else
  for i in "${!names[@]}"; do
    start=$(date +%s%N)
    for ((run = 0; run < runs; run++)); do ${commands[$i]} >/dev/null || true; done
    end=$(date +%s%N)
    echo "${names[$i]}: $(((end - start) / runs / 1000)) us per run (mean of $runs)"
  done
fi
