#!/usr/bin/env bash
# zarvo-windows-x64.zip holds, in its folder zarvo-windows-x64, the two programs, the six default text templates
# as they are in the source tree, and the README for Windows users with Windows line ends.
# Usage: bundle.sh ZIP TEMPLATES_DIR
set -euo pipefail
zip=$1
templates=$2
[ -f "$zip" ] || { echo "no bundle at $zip: skipped"; exit 77; }
zip=$(realpath -- "$zip")
work=$(mktemp -d /tmp/zarvo-bundle.XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
status=0
listing=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
expected="./zarvo-windows-x64/README.txt ./zarvo-windows-x64/setup.exe"
for model in MV110 MV130 MV150 TQ210 TQ230 TQ480; do expected="$expected ./zarvo-windows-x64/templates/$model.txt"; done
expected="$expected ./zarvo-windows-x64/zarvo-cli.exe "
expected=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort | tr '\n' ' ')
[ "$listing" = "$expected" ] || { echo "files:  $listing"; echo "wanted: $expected"; status=1; }
for template in "$templates"/*.txt; do
  cmp -s "$template" "$work/zarvo-windows-x64/templates/$(basename "$template")" ||
    { echo "$(basename "$template") differs from the source tree's"; status=1; }
done
readme=$work/zarvo-windows-x64/README.txt
lines=$(wc -l <"$readme")
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || { echo "README.txt: $crlf of $lines lines end in CR LF"; status=1; }
for exe in zarvo-cli.exe setup.exe; do
  head -c 2 "$work/zarvo-windows-x64/$exe" | grep -q '^MZ' || { echo "$exe is not a Windows program"; status=1; }
done
[ $status -eq 0 ] && echo "bundle: $listing"
exit $status
