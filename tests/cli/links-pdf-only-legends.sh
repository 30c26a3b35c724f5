#!/usr/bin/env bash
# zarvo-cli starts once per till in roll-out scripts: PDF's library is loaded only by zarvo-legends, the program
# `zarvo-cli legends` runs, never by zarvo-cli itself (ldd lists what a program loads, indirectly too).
# Usage: links-pdf-only-legends.sh ZARVO-CLI ZARVO-LEGENDS
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[ $# -eq 2 ] || fail "usage: $0 ZARVO-CLI ZARVO-LEGENDS"
cli=$(ldd "$1") || fail "ldd $1 failed"
legends=$(ldd "$2") || fail "ldd $2 failed"
grep -q 'libc\.so' <<<"$cli" || fail "ldd $1 names no libc: $cli"
if grep -E 'libhpdf|libpng|libz\.so' <<<"$cli"; then fail "zarvo-cli loads PDF's libraries"; fi
grep -q 'libhpdf' <<<"$legends" || fail "zarvo-legends does not load libhpdf: $legends"
echo "zarvo-cli: $(awk '$1 !~ /^linux-vdso/ { print $1 }' <<<"$cli" | xargs)"
echo "zarvo-legends: $(awk '$1 !~ /^linux-vdso/ { print $1 }' <<<"$legends" | xargs)"
