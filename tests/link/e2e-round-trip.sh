#!/usr/bin/env bash
# Across processes, on one link: zarvo-kbsim serves a keyboard, zarvo-cli writes a template into it and reads it
# back; the keyboard's memory and the read-back file must both equal the template.
# Usage: e2e-round-trip.sh ZARVO_KBSIM ZARVO_CLI usb|ps2
set -euo pipefail
kbsim=$1
cli=$2
port=$3
. "$(dirname "$0")/../../scripts/kbsim-session.sh"

# A template that passes the template checks, with every byte value in it: 179 key terminators in the key area,
# inter-character delay 5, the signature at the end.
make_template() {
  local i b o
  for ((i = 0; i < 2048; i++)); do
    if ((i < 1968)); then
      if ((i % 11 == 0)); then b=0; else b=$(((i * 37) % 255 + 1)); fi
    elif ((i < 2042)); then
      b=$(((i * 13) % 256))
    else
      case $i in
        2042) b=5 ;; 2043) b=234 ;; 2044) b=214 ;; 2045) b=85 ;; 2046) b=170 ;; 2047) b=214 ;;
      esac
    fi
    printf -v o '\\%03o' "$b"
    printf "$o"
  done
}
make_template >"$work/template.bin"

start_kbsim "$kbsim" --save "$work/keyboard.bin"

start=$(date +%s.%N)
"$cli" write "$work/template.bin" --port "$port"
middle=$(date +%s.%N)
cmp "$work/template.bin" "$work/keyboard.bin"
"$cli" read --port "$port" -o "$work/read-back.bin"
end=$(date +%s.%N)
cmp "$work/template.bin" "$work/read-back.bin"
awk -v port="$port" -v s="$start" -v m="$middle" -v e="$end" \
  'BEGIN { printf "%s: write %.3f s, read %.3f s, images equal\n", port, m - s, e - m }'
