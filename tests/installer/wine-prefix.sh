#!/usr/bin/env bash
# Makes the private Wine prefix that the setup.exe runs under Wine share, once per test run (wineboot takes tens of
# seconds). Mono and Gecko are left out: setup needs neither, and their installers would ask on screen.
# Usage: wine-prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m -- "$1")  # Wine wants an absolute prefix
command -v wine >/dev/null || { echo "wine not installed: skipped"; exit 77; }
export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
if [ -d "$prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")"
start=$(date +%s.%N)
wine wineboot --init >/dev/null 2>&1
wineserver -w
[ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/system32" ] || { echo "wineboot made no prefix"; exit 1; }
awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "wine prefix made in %.1f s\n", e - s }'
