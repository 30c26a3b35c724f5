#!/usr/bin/env bash
# Runs every test: a plain build, a build under AddressSanitizer + UBSan, the threads under ThreadSanitizer, a few
# seconds of fuzzing, the libraries' tests built with emscripten under node, and the browser editor in headless
# Chromium. Ends with a table of its stages and their seconds, also when one fails.
#   ./test.sh                  everything, as CI runs it
#   ./test.sh --only STAGE,... only these stages (the packages are checked first in any case)
#   ./test.sh --help           the stages
set -euo pipefail
cd "$(dirname "$0")"

stages=(plain sanitize tsan fuzz web)
usage() {
  cat <<'EOF'
usage: ./test.sh [--only STAGE[,STAGE...]]
Every stage by default, in this order; each starts with the Debian packages of scripts/setup-deps.sh --tests.
  plain     build/plain (Release, unity units): every program, test and benchmark, and its tests
  sanitize  build/sanitize (AddressSanitizer + UBSan, -O1, one file at a time): its tests
  tsan      build/tsan: the link's, the simulator's and the roll-out workers' tests under ThreadSanitizer
  fuzz      build/fuzz: every fuzz target for 3 seconds
  web       build/web (emscripten): the libraries' tests under node, the site, the page's tests and the WebHID
            harness's in headless Chromium, against zarvo-cli and zarvo-kbsim of build/plain (built, only
            those two, when the plain stage is not run)
The tests labelled e2e (the keyboard's real pauses) run beside the others at a higher parallelism, and go on in
the background while the next tree builds; they are waited for before the next tree's tests.
EOF
}
selected=()
while [ $# -gt 0 ]; do
  case "$1" in
    --only) [ $# -ge 2 ] || { usage >&2; exit 2; }; IFS=, read -ra names <<<"$2"; selected+=("${names[@]}"); shift ;;
    --only=*) IFS=, read -ra names <<<"${1#--only=}"; selected+=("${names[@]}") ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
for name in "${selected[@]}"; do
  [[ " ${stages[*]} " == *" $name "* ]] || { echo "test.sh: no stage \"$name\"" >&2; usage >&2; exit 2; }
done
[ ${#selected[@]} -gt 0 ] || selected=("${stages[@]}")
chosen() { [[ " ${selected[*]} " == *" $1 "* ]]; }

jobs=$(nproc)
# The e2e tests mostly wait out the keyboard's pauses (16 s a write), so many run at once beside the rest.
e2e_jobs=$((4 * jobs))
# Builds give way to the e2e tests in the background, which wait for windows and sockets with timeouts.
build() { nice -n 10 cmake --build "$@" -j "$jobs"; }

# The table: one row per stage, in the order they ended, with the seconds each took (a background stage overlaps the
# ones after it; the total is the wall clock). A failing stage fails the run at once: the shell exits (set -e) and
# the exit trap adds the stage that was running, waits for the background stages and prints the table.
rows=()
current=""
started=0
failed=""
background=()  # "name|pid|start|log" of each background stage not waited for yet
row() { rows+=("$(printf '%-44s %7d  %s' "$1" "$2" "$3")"); }
stage() {  # stage NAME: the stage that runs until the next stage, wait_background or the end
  done_stage
  current=$1
  started=$SECONDS
  echo "=== $current"
}
done_stage() {
  if [ -n "$current" ]; then row "$current" $((SECONDS - started)) ok; fi
  current=""
}
in_background() {  # in_background NAME COMMAND...: its output goes to a log, shown when it is waited for
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/zarvo-test-stage.XXXXXX")
  echo "=== $1 (in the background)"
  "${@:2}" >"$log" 2>&1 &
  background+=("$1|$!|$SECONDS|$log")
}
wait_background() {  # waits for every background stage; fails when one of them failed
  local entry name pid start log status result=0
  done_stage
  for entry in "${background[@]}"; do
    IFS='|' read -r name pid start log <<<"$entry"
    status=0
    wait "$pid" || status=$?
    echo "=== $name (from the background)"
    cat "$log"
    rm -f "$log"
    if [ $status -eq 0 ]; then
      row "$name" $((SECONDS - start)) ok
    else
      row "$name" $((SECONDS - start)) FAILED
      failed=${failed:-$name}
      result=$status
    fi
  done
  background=()
  return $result
}
report() {
  local status=$?
  trap - EXIT
  if [ -n "$current" ]; then
    if [ $status -eq 0 ]; then
      row "$current" $((SECONDS - started)) ok
    else
      row "$current" $((SECONDS - started)) FAILED
      failed=${failed:-$current}
    fi
    current=""
  fi
  # After a failure the background stages still end by themselves (their tests have timeouts) and are reported.
  wait_background || true
  echo
  printf '%-44s %7s  %s\n' stage seconds result
  printf '%s\n' "${rows[@]}"
  printf '%-44s %7d\n' total "$SECONDS"
  if [ $status -ne 0 ]; then echo "test.sh: FAILED in stage \"${failed:-?}\"" >&2; fi
  exit $status
}
trap report EXIT

# ctest_tree DIR: the tree's tests; the e2e set beside the others at the higher parallelism and in the background.
# Both ctest runs read the same test lists, so the lists GoogleTest programs give are made once, by ctest -N, first.
# Leak reports from the windowing libraries are not ours; address and UB errors still fail the run (the fuzz targets
# keep libFuzzer's own leak checks: these settings are for the trees' tests only).
ctest_tree() {
  local -x ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  local -x QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$1" -N >/dev/null
  in_background "${1#build/} e2e tests (label e2e, -j$e2e_jobs)" \
    ctest --test-dir "$1" --output-on-failure -L e2e -j "$e2e_jobs"
  ctest --test-dir "$1" --output-on-failure -LE e2e -j "$jobs"
}

# Everything is turned on by name: build/plain may come from ./run.sh, which leaves the tests out. The plain tree is
# Release, as ./run.sh's, with its unity units; the sanitizer tree compiles one file at a time, so both ways stay
# compilable, and at -O1 with line tables only (-g1: enough for the reports' stacks), its asserts on (Debug). It
# leaves the Windows programs out: they are the same whichever tree builds them.
plain_flags=(-DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=ON -DZARVO_BUILD_BENCH=ON -DZARVO_BUILD_WINDOWS=ON
             -DZARVO_UNITY_BUILD=ON)
sanitize_flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DZARVO_SANITIZE=ON -DZARVO_BUILD_TESTS=ON
                -DZARVO_BUILD_BENCH=OFF -DZARVO_BUILD_WINDOWS=OFF -DZARVO_UNITY_BUILD=OFF)

stage deps
./scripts/setup-deps.sh --tests

if chosen plain; then
  stage "plain build"
  cmake -S . -B build/plain -G Ninja "${plain_flags[@]}" >/dev/null
  build build/plain
  stage "plain tests"
  ctest_tree build/plain
fi

if chosen sanitize; then
  stage "sanitize build"
  cmake -S . -B build/sanitize -G Ninja "${sanitize_flags[@]}" >/dev/null
  build build/sanitize
  wait_background || exit
  stage "sanitize tests"
  ctest_tree build/sanitize
fi

# The threads of a bench roll-out (one worker per keyboard, the shared HID system) under ThreadSanitizer: only the
# link, simulator and command-line worker tests, built without the editor. Address randomisation is switched off for
# these runs: ThreadSanitizer's fixed memory layout cannot cope with the kernel's widest randomisation.
if chosen tsan; then
  stage "tsan build"
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DZARVO_TSAN=ON >/dev/null
  build build/tsan --target link_tests sim_tests cli_core_tests
  stage "tsan tests"
  for tests in link/link_tests sim/sim_tests cli/core/cli_core_tests; do
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch "$(uname -m)" -R "build/tsan/tests/$tests" --gtest_brief=1
  done
fi

# Every reader of outside data gets a few seconds of libFuzzer (clang, build/fuzz); README tells how to run longer.
if chosen fuzz; then
  stage "fuzz build and runs"
  nice -n 10 ./scripts/fuzz.sh 3
fi

# The libraries a page is made of, built with emscripten, the page's module and the WebHID harness page on them, and
# the libraries' unit tests under node (one CTest test per test program); scripts/build-web.sh puts the site beside
# them in build/web/site. The page's tests (tests/web) serve the site on a free port of their own each and check
# saved files against the plain tree's zarvo-cli, and Read From KB and Write Into KB go to the plain tree's
# zarvo-kbsim through the stand-in for navigator.hid; the harness's tests (tests/web/hid) try the link's browser
# backends (WebHID, the browser's clock) against zarvo-kbsim the same way. The harness's file mostly waits out the
# keyboard's pauses, so it runs beside the page's files.
if chosen web; then
  if ! chosen plain; then
    stage "plain zarvo-cli and zarvo-kbsim"
    cmake -S . -B build/plain -G Ninja "${plain_flags[@]}" >/dev/null
    build build/plain --target zarvo-cli zarvo-kbsim
  fi
  wait_background || exit
  stage "web build"
  # build-web.sh configures the tree, as a fresh build/web gets it, with the tests, and builds the module and the
  # site; the tests are the rest of the tree, and the harness page is left out of it (EXCLUDE_FROM_ALL) for ./run.sh.
  nice -n 10 ./scripts/build-web.sh --tests
  build build/web --target all link-harness
  stage "web tests (node)"
  ctest --test-dir build/web --output-on-failure -j "$jobs"
  ZARVO_KBSIM=$PWD/build/plain/src/sim/zarvo-kbsim ZARVO_HARNESS_DIR=$PWD/build/web/tests/web/hid \
    in_background "WebHID harness tests (Chromium)" node --test tests/web/hid/*.test.mjs
  stage "page tests (Chromium)"
  ZARVO_CLI=$PWD/build/plain/src/cli/zarvo-cli ZARVO_KBSIM=$PWD/build/plain/src/sim/zarvo-kbsim \
    node --test --test-concurrency="$jobs" tests/web/*.test.mjs
fi

wait_background
