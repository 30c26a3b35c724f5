#!/usr/bin/env bash
# The Windows programs need nothing but Windows' own DLLs: the C++ runtime, libgcc and winpthreads are linked in, so
# each runs from wherever it was copied or unpacked. Checks a cross-built program's format, its subsystem (a GUI
# program such as setup.exe, or a console program such as zarvo-cli.exe) and that it imports exactly the DLLs named.
# Usage: pe-imports.sh EXE gui|console DLL...
set -euo pipefail
exe=$1
kind=$2
shift 2
case "$kind" in
  gui) subsystem=2 ;;
  console) subsystem=3 ;;
  *) echo "usage: pe-imports.sh EXE gui|console DLL..." >&2; exit 2 ;;
esac
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "$objdump not installed: skipped"; exit 77; }
[ -f "$exe" ] || { echo "$exe was not built (ZARVO_BUILD_WINDOWS is off, as in the sanitizer tree): skipped"; exit 77; }
headers=$("$objdump" -p "$exe")
status=0
grep -q 'file format pei-x86-64' <<<"$headers" || { echo "not a 64-bit Windows program"; status=1; }
grep -Eq "^Subsystem[[:space:]]+0+$subsystem[[:space:]]" <<<"$headers" || { echo "not a Windows $kind program"; status=1; }
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
if [ "$imports" != "$expected" ]; then
  echo "imports: $imports"
  echo "wanted:  $expected"
  status=1
fi
[ $status -eq 0 ] && echo "imports: $imports"
exit $status
