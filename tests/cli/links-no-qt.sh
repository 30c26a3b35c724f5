#!/usr/bin/env bash
# The command line and the simulator run on roll-out hosts and in scripts that start them once per till: neither may
# load Qt or ICU (tens of milliseconds at every start, and a Qt installation their package must not need). ldd lists
# every shared library a program loads, also those pulled in by another library.
# Usage: links-no-qt.sh PROGRAM...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[ $# -gt 0 ] || fail "no program given"
for program in "$@"; do
  libraries=$(ldd "$program") || fail "ldd $program failed"
  # A list without the C library would mean ldd printed something this test does not understand.
  grep -q 'libc\.so' <<<"$libraries" || fail "ldd $program names no libc: $libraries"
  if unwanted=$(grep -E 'lib(Qt[0-9]*[A-Za-z]*|icu[a-z0-9]*)\.so' <<<"$libraries"); then
    fail "$(basename "$program") loads Qt or ICU:
$unwanted"
  fi
  echo "$(basename "$program"): $(awk '$1 !~ /^linux-vdso/ { print $1 }' <<<"$libraries" | xargs)"
done
