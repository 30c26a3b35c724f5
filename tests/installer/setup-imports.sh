#!/usr/bin/env bash
# setup.exe is a 64-bit Windows GUI program that needs nothing but Windows' own DLLs: the C++ runtime, libgcc and
# winpthreads are linked in, so it runs from the product folder as it is.
# Usage: setup-imports.sh SETUP_EXE
set -euo pipefail
exe=$1
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "$objdump not installed: skipped"; exit 77; }
[ -f "$exe" ] || { echo "$exe was not built (ZARVO_BUILD_WINDOWS is off, as in the sanitizer tree): skipped"; exit 77; }
headers=$("$objdump" -p "$exe")
status=0
grep -q 'file format pei-x86-64' <<<"$headers" || { echo "not a 64-bit Windows program"; status=1; }
grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" || { echo "not a Windows GUI program"; status=1; }
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
expected="KERNEL32.DLL MSVCRT.DLL NEWDEV.DLL SETUPAPI.DLL USER32.DLL "
if [ "$imports" != "$expected" ]; then
  echo "imports: $imports"
  echo "wanted:  $expected"
  status=1
fi
[ $status -eq 0 ] && echo "imports: $imports"
exit $status
