#!/usr/bin/env bash
# zarvo-cli.exe under Wine against the Linux zarvo-cli on the same inputs: every offline command must give the same
# standard output, standard error, exit status and files, byte for byte. Each program works in a folder of its
# own holding the same input files, and is given the same (relative) arguments.
# Usage: wine-offline.sh LINUX_CLI WINDOWS_CLI PREFIX TEMPLATES_DIR
set -euo pipefail
source "$(dirname "$0")/wine-session.sh" "$@"

# The same inputs on both sides: the default text templates, a template made from one, a file that is no template.
mkdir -p "$work/inputs"
cp "$templates"/*.txt "$work/inputs/"
(cd "$work/inputs" && "$linux_cli" import TQ480.txt --model TQ480 -o store.tpl >/dev/null)
(cd "$work/inputs" && "$linux_cli" import MV110.txt --model MV110 -o mv110.tpl >/dev/null)
head -c 1000 /dev/urandom >"$work/inputs/short.tpl"
printf 'A1,[Nope\n' >"$work/inputs/bad.txt"

failures=0
count=0
start=$(date +%s.%N)
# compare NAME ARGUMENT...: runs both programs in fresh copies of the inputs and compares everything they gave.
compare() {
  local name=$1 side
  shift
  count=$((count + 1))
  for side in linux windows; do
    rm -rf "$work/$side"
    cp -r "$work/inputs" "$work/$side"
  done
  local linux_code=0 windows_code=0
  (cd "$work/linux" && exec "$linux_cli" "$@") >"$work/linux.out" 2>"$work/linux.err" || linux_code=$?
  (cd "$work/windows" && exec wine "$windows_cli" "$@") >"$work/windows.out" 2>"$work/windows.err" ||
    windows_code=$?
  local problems=()
  [ "$linux_code" = "$windows_code" ] || problems+=("exit status $windows_code, on Linux $linux_code")
  cmp -s "$work/linux.out" "$work/windows.out" || problems+=("standard output differs")
  cmp -s "$work/linux.err" "$work/windows.err" || problems+=("standard error differs")
  diff -r "$work/linux" "$work/windows" >"$work/files.diff" 2>&1 || problems+=("files differ")
  if [ ${#problems[@]} -eq 0 ]; then
    printf 'ok   %-44s exit %s, %s bytes out\n' "$name" "$linux_code" "$(wc -c <"$work/linux.out")"
    return
  fi
  failures=$((failures + 1))
  echo "FAIL $name: ${problems[*]}"
  for stream in out err; do
    if ! cmp -s "$work/linux.$stream" "$work/windows.$stream"; then
      { diff <(od -c "$work/linux.$stream") <(od -c "$work/windows.$stream") || true; } | head -n 10 |
        sed "s/^/     std$stream: /"
    fi
  done
  head -n 10 "$work/files.diff" | sed 's/^/     files: /'
}

#       what                                 arguments
compare "key check: scan code"               key check "[F1][Delay5][F2]"
compare "key check: ASCII"                   key check "abc[CR]"
compare "key check: invalid"                 key check "[Nope"
compare "key encode"                         key encode "[F1][Delay5][F2]"
compare "key encode: UTF-8 letters"          key encode "Grüße"
compare "key decode: one argument"           key decode "FF 3B FD 05 3C 00"
compare "key decode: bytes as arguments"     key decode 41 42 0D 00
compare "key decode: not hex"                key decode 4G
compare "key length"                         key length "[F1][Delay5][F2]"
compare "key decimal"                        key decimal "A[Caps]"
compare "words"                              words
compare "words --reference"                  words --reference
compare "models"                             models
for model in TQ480 TQ210 TQ230 MV150 MV110 MV130 2016; do
  compare "layout $model"                    layout "$model"
done
compare "layout: unknown model"              layout XY999
compare "check: sound template"              check store.tpl --model TQ480
compare "check: not a template"              check short.tpl --model TQ480
compare "check: missing file"                check nothing.tpl
compare "export to standard output"          export store.tpl --model TQ480
compare "export -o"                          export store.tpl --model TQ480 -o keys.txt
compare "import"                             import TQ210.txt --model TQ210 -o new.tpl
compare "import --base"                      import TQ480.txt --model TQ480 --base store.tpl -o based.tpl
compare "import: invalid key text"           import bad.txt --model TQ480 -o never.tpl
compare "import over an existing file"       import MV110.txt --model MV110 -o store.tpl
compare "settings"                           settings store.tpl --model TQ480
compare "settings --json"                    settings mv110.tpl --model MV110 --json
compare "settings --set"                     settings store.tpl --model TQ480 --set keyboard.beep_on_key=false \
                                               --set 'reader.tracks.0.prefix=%B' -o changed.tpl --json
compare "settings --set refused"             settings store.tpl --model TQ480 --set keyboard.inter_character_delay=0 \
                                               -o refused.tpl
compare "settings --set without -o"          settings store.tpl --model TQ480 --set keyboard.beep_on_key=false
compare "diff: two templates"                diff store.tpl mv110.tpl
compare "diff --json"                        diff mv110.tpl store.tpl --model MV110 --json
compare "diff: text template"                diff TQ480.txt store.tpl
compare "diff: the same"                     diff store.tpl store.tpl
compare "diff: not a template"               diff short.tpl store.tpl
compare "diff: missing file"                 diff store.tpl nothing.tpl
compare "--help"                             --help
compare "key --help"                         key --help
compare "no subcommand"                      key
awk -v n="$count" -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%d commands on both systems in %.1f s\n", n, e - s }'
[ $failures -eq 0 ] || { echo "$failures of $count commands differ"; exit 1; }
