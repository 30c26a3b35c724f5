#!/usr/bin/env bash
# The example playbook (examples/ansible) run by Debian's ansible-core against this machine, with a local
# connection, on keyboards served by zarvo-kbsim with their real pauses: the first run changes the keyboards and
# keeps backups, the second changes nothing and writes nothing, --check with a new template says a change is due
# and writes nothing (with --diff it shows per keyboard the lines of zarvo-cli diff), and a keyboard that cannot be
# read fails the play with its message.
# Usage: ansible-playbook-e2e.sh ZARVO_KBSIM ZARVO_CLI SOURCE_DIR
set -euo pipefail
kbsim=$1
cli=$2
source=$3
if ! command -v ansible-playbook >/dev/null; then
  echo "ansible-playbook is not installed (scripts/setup-deps.sh --tests installs ansible-core): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-ansible.XXXXXX")
sims=()
cleanup() {
  local pid
  for pid in "${sims[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

start_sim() {  # start_sim NAME OPTIONS...: a simulator with its sockets, memory and counts in $work/NAME
  local name=$1 i
  shift
  mkdir -p "$work/$name"
  "$kbsim" --hid "$work/$name/hid" --kbport "$work/$name/kbport" --save "$work/$name/memory" \
    --counts "$work/$name/counts" "$@" 2>>"$work/$name/kbsim.log" &
  sims+=($!)
  for ((i = 0; i < 200; i++)); do
    [ -S "$work/$name/hid" ] && [ -S "$work/$name/kbport" ] && [ -f "$work/$name/counts" ] && return 0
    sleep 0.05
  done
  fail "zarvo-kbsim $name did not start: $(cat "$work/$name/kbsim.log")"
}

# Extra variables for the play: the built zarvo-cli, a template, a backup folder, the simulator's sockets.
variables() {  # variables NAME TEMPLATE
  cat <<JSON
{"zarvo_cli": "$cli", "zarvo_template": "$2", "zarvo_backup_dir": "$work/$1/var/lib/zarvo/backups",
 "zarvo_environment": {"ZARVO_HID_SIM": "$work/$1/hid", "ZARVO_KBPORT": "$work/$1/kbport"}}
JSON
}

play() {  # play NAME LOG TEMPLATE [ansible-playbook options]: runs the example playbook, its output into LOG
  local name=$1 log=$2 template=$3
  shift 3
  variables "$name" "$template" >"$work/$name/variables.json"
  (cd "$work" && ANSIBLE_NOCOLOR=1 ANSIBLE_LOCAL_TEMP="$work/ansible-local" ANSIBLE_REMOTE_TEMP="$work/ansible-remote" \
    ANSIBLE_PYTHON_INTERPRETER=auto_silent ansible-playbook -i "$work/inventory.ini" \
    "$source/examples/ansible/site.yml" -e "@$work/$name/variables.json" "$@" >"$log" 2>&1)
}

recap() {  # the PLAY RECAP line of a log
  grep -E '^localhost +:' "$1" || true
}

printf '[tills]\nlocalhost ansible_connection=local\n' >"$work/inventory.ini"
"$cli" import "$source/data/templates/TQ480.txt" --model TQ480 -o "$work/store.tpl"
# The next template: F1 sends a,b\c instead of [F1] (a key text with the two characters export escapes), and the
# beep is off.
"$cli" export "$work/store.tpl" --model TQ480 | sed 's/^F1,.*/F1,a\\,b\\\\c\r/' >"$work/keys-2.txt"
"$cli" import "$work/keys-2.txt" --model TQ480 --base "$work/store.tpl" -o "$work/store-2.tpl"
"$cli" settings "$work/store-2.tpl" --model TQ480 --set keyboard.beep_on_key=false -o "$work/store-2.tpl" >/dev/null

# A till whose second keyboard cannot be read, played meanwhile.
start_sim broken --usb-devices 2 --fault-device 2 --fail-package 3
play broken "$work/broken.log" "$work/store.tpl" &
broken=$!

# A till with two healthy keyboards, both holding the simulator's blank template. Its backup folder is not there yet,
# nor the folders above it (as /var/lib/zarvo on a till where only the package was installed).
start_sim till --usb-devices 2
backups=$work/till/var/lib/zarvo/backups
status=0
play till "$work/fresh-check.log" "$work/store.tpl" --check || status=$?
[ "$status" = 0 ] || fail "--check on a new till ended with $status: $(cat "$work/fresh-check.log")"
recap "$work/fresh-check.log" | grep -q 'changed=2 .*failed=0' ||
  fail "--check on a new till: not the folder and the keyboards due: $(cat "$work/fresh-check.log")"
[ ! -e "$work/till/var" ] || fail "--check made the backup folder"
[ ! -e "$work/till/memory.1" ] || fail "--check wrote a keyboard"
status=0
play till "$work/first.log" "$work/store.tpl" || status=$?
[ "$status" = 0 ] || fail "first run ended with $status: $(cat "$work/first.log")"
# Two changes: the backup folder made, the keyboards written.
recap "$work/first.log" | grep -q 'changed=2 .*failed=0' || fail "first run changed nothing: $(cat "$work/first.log")"
[ "$(stat -c %a "$backups")" = 700 ] || fail "the backup folder is not for its owner only: $(stat -c %a "$backups")"
for k in 1 2; do
  cmp -s "$work/till/memory.$k" "$work/store.tpl" || fail "keyboard $k does not hold the template after the first run"
  [ -f "$backups/SIM000$k.tpl" ] || fail "no backup of keyboard $k: $(ls -l "$backups")"
done
grep -q 'SIM0001): written, ' "$work/first.log" || fail "the keyboards' rows are not shown: $(cat "$work/first.log")"
writes=$(cat "$work/till/counts")

status=0
play till "$work/second.log" "$work/store.tpl" || status=$?
[ "$status" = 0 ] || fail "second run ended with $status: $(cat "$work/second.log")"
recap "$work/second.log" | grep -q 'changed=0 .*failed=0' || fail "second run changed something: $(cat "$work/second.log")"
grep -q 'SIM0002): unchanged' "$work/second.log" || fail "second run: $(cat "$work/second.log")"
after=$(cat "$work/till/counts")
[ "$(grep -o '[0-9]* package write attempts' <<<"$after")" = "$(grep -o '[0-9]* package write attempts' <<<"$writes")" ] ||
  fail "the second run wrote: before $writes, after $after"

status=0
play till "$work/check.log" "$work/store-2.tpl" --check --diff || status=$?
[ "$status" = 0 ] || fail "--check --diff ended with $status: $(cat "$work/check.log")"
recap "$work/check.log" | grep -q 'changed=1 .*failed=0' || fail "--check saw no change due: $(cat "$work/check.log")"
grep -q 'SIM0001): differs, 1 key, 1 setting differ' "$work/check.log" || fail "--check: $(cat "$work/check.log")"
# --diff: each keyboard's lines of zarvo-cli diff, what it held against what the template holds.
expected=$("$cli" diff "$work/till/memory.1" "$work/store-2.tpl" --model TQ480) && fail "zarvo-cli diff saw no difference"
[ "$expected" = $'key 15 (F1): [F1] -> a\\,b\\\\c\nsetting keyboard.beep_on_key: true -> false' ] ||
  fail "zarvo-cli diff of the keyboard and the next template: $expected"
for k in 1 2; do
  path="$work/till/hid"
  [ "$k" = 1 ] || path="$path#$k"
  grep -qxF -- "--- before: $path (SIM000$k): held" "$work/check.log" &&
    grep -qxF -- "+++ after: $path (SIM000$k): template" "$work/check.log" ||
    fail "--diff shows no difference for keyboard $k: $(cat "$work/check.log")"
done
while IFS= read -r line; do
  subject=${line%%: *}
  values=${line#*: }
  [ "$(grep -cxF -- "-$subject: ${values%% -> *}" "$work/check.log")" = 2 ] &&
    [ "$(grep -cxF -- "+$subject: ${values#* -> }" "$work/check.log")" = 2 ] ||
    fail "--diff does not show \"$line\" for both keyboards: $(cat "$work/check.log")"
done <<<"$expected"
checked=$(cat "$work/till/counts")
[ "$(grep -o '[0-9]* package write attempts' <<<"$checked")" = "$(grep -o '[0-9]* package write attempts' <<<"$writes")" ] ||
  fail "--check wrote: before $writes, after $checked"
for k in 1 2; do
  cmp -s "$work/till/memory.$k" "$work/store.tpl" || fail "--check changed keyboard $k"
done
[ -z "$(find "$backups" -name '*+*')" ] || fail "--check made backups: $(ls "$backups")"

status=0
wait "$broken" || status=$?
[ "$status" != 0 ] || fail "the play with a failing keyboard succeeded: $(cat "$work/broken.log")"
recap "$work/broken.log" | grep -q 'failed=1' || fail "the failing keyboard did not fail the host: $(cat "$work/broken.log")"
grep -q "$work/broken/hid#2: not written: Data Read Error, Count=3" "$work/broken.log" ||
  fail "the failing keyboard's message is not shown: $(cat "$work/broken.log")"
cmp -s "$work/broken/memory.1" "$work/store.tpl" || fail "the healthy keyboard beside the failing one was not written"

echo "ansible-playbook: changed, then unchanged; --check wrote nothing; a failing keyboard failed the play"
