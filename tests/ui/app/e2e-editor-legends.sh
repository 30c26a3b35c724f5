#!/usr/bin/env bash
# Template > Print Legends in the real editor under a private Xvfb, with real X key events: a text template with the
# shop's names imported (Template > Import Text Data), the preview opened from the Template menu, Print... and then
# Qt's print dialog, which with no printer set up prints to a PDF file. The PDF is read back with poppler's tools:
# its paper, its pages and the shop's names on the labels.
# Usage: e2e-editor-legends.sh ZARVO ZARVO_KBSIM TEMPLATES_DIR
set -euo pipefail
editor=$1
kbsim=$2
templates=$3
. "$(dirname "$0")/editor-session.sh"
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }

# The TQ480's text template with three names of a shop: the first key, Tab and Q (a Latin-1 é).
printf 'Coffee' >"$work/shop.txt"
tail -c +2 "$templates/TQ480.txt" | sed -e $'16s/^Tab,/TOTAL,/' -e $'17s/^Q,/Caf\xe9,/' >>"$work/shop.txt"

start_ps2_session "$editor" "$kbsim"
press "$main_window_name" alt+t i
id=$(wait_for_window "Text File Template Import/Export")
xdotool windowfocus --sync "$id"
xdotool key ctrl+a
xdotool type --delay 20 "$work/shop.txt"
xdotool key Return
wait_for_window "shop.txt : TQ480 - Orvane  Programmable Keyboard" >/dev/null

press "$main_window_name" alt+t p
id=$(wait_for_window "Print Legends")
xdotool windowfocus --sync "$id"
if [ -n "${ZARVO_LEGENDS_SCREENSHOT:-}" ]; then import -window root "$ZARVO_LEGENDS_SCREENSHOT"; fi
xdotool key Return
id=$(wait_for_window "Print")
xdotool windowfocus --sync "$id"
xdotool key Return
wait_for_line "^legends: [0-9]+ pages to $work/shop-legends.pdf\$"
pdf=$work/shop-legends.pdf
[ -s "$pdf" ] || fail "no $pdf"
if [ -n "${ZARVO_LEGENDS_PDF:-}" ]; then cp "$pdf" "$ZARVO_LEGENDS_PDF"; fi

info=$(pdfinfo "$pdf")
pages=$(sed -n 's/^Pages: *//p' <<<"$info")
grep -q "^legends: $pages pages to " "$work/transcript" || fail "the PDF has $pages pages, the transcript says otherwise"
grep -Eq '^Page size: +[0-9.]+ x [0-9.]+ pts \(A4\)' <<<"$info" ||
  fail "the PDF is not A4: $info"
text=$(pdftotext -enc UTF-8 "$pdf" -)
for word in Coffee TOTAL 'Café' Enter Shift 'Legends TQ480' 'shop.txt' '50 mm' '2 in' 'Print at 100%'; do
  grep -qF "$word" <<<"$text" || fail "\"$word\" is not in the printed PDF: $text"
done
echo "legends: passed ($pages pages)"
