#!/usr/bin/env bash
# Runs README.md's recipes as a new user would copy them, so the README cannot drift from what works:
#   readme-recipes.sh SOURCE_DIR BUILD_DIR configure   the "Building by hand" configure line, in a folder that
#                                                      ./run.sh configured first: the tests must be on afterwards
#   readme-recipes.sh SOURCE_DIR BUILD_DIR simulator   the zarvo-kbsim example, run at once after starting it
#   readme-recipes.sh SOURCE_DIR BUILD_DIR ansible     "Trying the play on one machine"
# Fixed paths of the recipes (/tmp/..., build/plain) are turned into this run's own folder.
set -euo pipefail
source=$1
build=$(realpath "$2")
recipe=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# block PATTERN: the first indented code block after the first README line matching the extended regex PATTERN,
# without its indentation.
block() {
  awk -v pattern="$1" '
    !found && $0 ~ pattern { found = 1; next }
    found && /^    / { started = 1; print substr($0, 5); next }
    found && started { exit }
  ' "$source/README.md"
}

# A recipe that fails half-way must not leave its simulator running in the background.
# shellcheck disable=SC2016 # expanded by the recipe's shell
stop_on_failure='trap '\''[ -z "${kbsim:-}" ] || kill "$kbsim" 2>/dev/null || true'\'' EXIT
'

case "$recipe" in
  configure)
    # As ./run.sh's first configure leaves build/plain (its options, copied from run.sh).
    options=$(grep -o -- '-DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF -DZARVO_BUILD_WINDOWS=OFF' "$source/run.sh")
    [ -n "$options" ] || fail "run.sh no longer turns the tests off as this test expects"
    # shellcheck disable=SC2086 # the options are words
    cmake -S "$source" -B "$work/plain" -G Ninja -DCMAKE_BUILD_TYPE=Release $options >"$work/first.log" 2>&1 ||
      fail "the first configure failed: $(cat "$work/first.log")"
    line=$(block '^## Building by hand' | sed -n '/^cmake -S/,/[^\\]$/p')
    [ -n "$line" ] || fail "no configure line under \"Building by hand\""
    (cd "$source" && eval "${line//build\/plain/$work/plain}") >"$work/second.log" 2>&1 ||
      fail "the README's configure line failed: $(cat "$work/second.log")"
    for option in ZARVO_BUILD_TESTS ZARVO_BUILD_BENCH ZARVO_BUILD_WINDOWS; do
      grep -q "^$option:BOOL=ON$" "$work/plain/CMakeCache.txt" ||
        fail "after the README's configure line $(grep "^$option:" "$work/plain/CMakeCache.txt")"
    done
    echo "the README's configure line turns the tests, benchmarks and Windows programs on over ./run.sh's folder"
    ;;
  simulator)
    export PATH="$build/src/cli:$build/src/sim:$PATH"
    (cd "$work" && zarvo-cli import "$source/data/templates/TQ480.txt" --model TQ480 -o store.tpl)
    script=$(block '^## Trying transfers without a keyboard')
    [[ "$script" == *--daemon* ]] || fail "the simulator example does not wait for the simulator: $script"
    (cd "$work" && bash -euo pipefail -c "$stop_on_failure${script//\/tmp\//$work/}") >"$work/out" 2>&1 ||
      fail "the simulator example failed: $(cat "$work/out")"
    grep -q "read back what was written" "$work/out" || fail "$(cat "$work/out")"
    for ((i = 0; i < 100; i++)); do
      [ -e "$work/kb-hid.sock" ] || break
      sleep 0.1
    done
    [ ! -e "$work/kb-hid.sock" ] || fail "the simulator still runs"
    echo "the simulator example ran as written"
    ;;
  ansible)
    if ! command -v ansible-playbook >/dev/null; then
      echo "ansible-playbook is not installed (scripts/setup-deps.sh --tests installs ansible-core): skipped"
      exit 77
    fi
    export PATH="$build/src/cli:$build/src/sim:$PATH" ANSIBLE_NOCOLOR=1 ANSIBLE_LOCAL_TEMP="$work/ansible-local" \
      ANSIBLE_REMOTE_TEMP="$work/ansible-remote" ANSIBLE_PYTHON_INTERPRETER=auto_silent
    # The checkout as the recipe expects it: the example and store.tpl made as the README makes it.
    mkdir -p "$work/checkout"
    cp -r "$source/examples" "$work/checkout/"
    (cd "$work/checkout" && zarvo-cli import "$source/data/templates/TQ480.txt" --model TQ480 -o store.tpl)
    script=$(block '^### Trying the play on one machine')
    [ -n "$script" ] || fail "no recipe under \"Trying the play on one machine\""
    (cd "$work/checkout" && bash -euo pipefail -c "$stop_on_failure${script//\/tmp\//$work/}") >"$work/out" 2>&1 ||
      fail "the recipe failed: $(cat "$work/out")"
    mapfile -t recaps < <(grep -E '^localhost +:' "$work/out")
    [ "${#recaps[@]}" = 3 ] || fail "not three plays: $(cat "$work/out")"
    [[ "${recaps[0]}" =~ changed=2\ .*failed=0 ]] || fail "--check: ${recaps[0]}"
    [[ "${recaps[1]}" =~ changed=2\ .*failed=0 ]] || fail "first run: ${recaps[1]}"
    [[ "${recaps[2]}" =~ changed=0\ .*failed=0 ]] || fail "second run: ${recaps[2]}"
    grep -q '^SIM0001.tpl$' "$work/out" && grep -q '^SIM0002.tpl$' "$work/out" || fail "no backups: $(cat "$work/out")"
    [ "$(stat -c %a "$work/zarvo-till/var/backups")" = 700 ] || fail "the backup folder is not for its owner only"
    echo "the play ran on this machine as the README shows it"
    ;;
  *)
    fail "unknown recipe $recipe"
    ;;
esac
