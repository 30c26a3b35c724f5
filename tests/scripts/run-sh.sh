#!/usr/bin/env bash
# ./run.sh as a new user meets it, in a stand-in checkout: its own run.sh, a setup-deps.sh and a cmake that do
# nothing, and the built editor and simulator where run.sh's build would put them. Checks that an unknown option is
# refused with the usage before anything is installed or built, and that without a display the screenshot run ends:
# with the screenshot, or, when the editor waits on a message box, after the time limit with the box's text.
# Usage: run-sh.sh SOURCE_DIR ZARVO ZARVO_KBSIM
set -euo pipefail
source=$1
editor=$(realpath "$2")
kbsim=$(realpath "$3")

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-run-sh.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

checkout=$work/checkout
mkdir -p "$checkout/scripts" "$checkout/build/plain/src/ui" "$checkout/build/plain/src/sim" \
  "$checkout/build/plain/templates" "$work/bin"
cp "$source/run.sh" "$checkout/run.sh"
printf '#!/bin/sh\ntouch "%s/installed"\n' "$work" >"$checkout/scripts/setup-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$checkout/scripts/setup-deps.sh" "$work/bin/cmake"
touch "$checkout/build/plain/CMakeCache.txt"
ln -s "$editor" "$checkout/build/plain/src/ui/Zarvo"
ln -s "$kbsim" "$checkout/build/plain/src/sim/zarvo-kbsim"

# run_sh SECONDS ARGUMENTS...: run.sh without a display, its output in $work/out and $work/err, its status in
# $status; a run that is still going after SECONDS is a failure of its own (status 124).
run_sh() {
  local seconds=$1
  shift
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" ZARVO_SCREENSHOT="$work/shot.png" \
    XDG_CONFIG_HOME="$work/config" timeout -k 5 "$seconds" "$checkout/run.sh" "$@" >"$work/out" 2>"$work/err") ||
    status=$?
  [ "$status" != 124 ] || fail "run.sh $* did not end within $seconds s: $(cat "$work/out" "$work/err")"
}

# Unknown options, and more than one template: refused with the usage, before any package or build.
for arguments in "--nonesuch" "--real-keyboard --nonesuch" "-x store.tpl" "a.tpl b.tpl" "--web store.tpl"; do
  # shellcheck disable=SC2086 # the arguments are words
  run_sh 30 $arguments
  [ "$status" = 2 ] || fail "run.sh $arguments: status $status, $(cat "$work/err")"
  grep -q '^Usage: ./run.sh \[OPTIONS\] \[TEMPLATE\]$' "$work/err" || fail "run.sh $arguments: no usage: $(cat "$work/err")"
  [ ! -e "$work/installed" ] || fail "run.sh $arguments installed packages"
done
grep -q '^run.sh: --web takes no template and no other option$' "$work/err" || fail "$(cat "$work/err")"
run_sh 30 --nonesuch
grep -q '^run.sh: unknown option --nonesuch$' "$work/err" || fail "$(cat "$work/err")"
run_sh 30 a.tpl b.tpl
grep -q '^run.sh: one template at most: a.tpl b.tpl$' "$work/err" || fail "$(cat "$work/err")"
run_sh 30 --help
[ "$status" = 0 ] && grep -q '^  --real-keyboard ' "$work/out" || fail "run.sh --help: $status $(cat "$work/out")"

# A template that cannot be opened: the editor's message box, which nobody answers, ends the run after the limit.
start=$SECONDS
ZARVO_SCREENSHOT_SECONDS=5 run_sh 120 "$work/missing.tpl"
[ "$status" = 1 ] || fail "a run on a message box ended with $status: $(cat "$work/out" "$work/err")"
[ "$((SECONDS - start))" -lt 60 ] || fail "the run ended only after $((SECONDS - start)) s"
grep -q '^The editor waited on a message box for 5 s, and without a display nobody can answer it:$' "$work/err" ||
  fail "$(cat "$work/err")"
grep -qF "  Unable to open the template file \"$work/missing.tpl\": No such file or directory." "$work/err" ||
  fail "the message box's text is not shown: $(cat "$work/err")"
[ ! -e "$work/shot.png" ] || fail "a screenshot was saved"

# Without a template: the screenshot, and the line that says where it is.
run_sh 120
[ "$status" = 0 ] || fail "the screenshot run ended with $status: $(cat "$work/out" "$work/err")"
grep -qF "Screenshot of the main window saved to $work/shot.png" "$work/out" || fail "$(cat "$work/out")"
[ -s "$work/shot.png" ] || fail "no screenshot"
echo "run.sh: unknown options refused with the usage; a message box ends the screenshot run after its time limit"
