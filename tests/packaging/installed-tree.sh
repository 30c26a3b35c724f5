#!/usr/bin/env bash
# `cmake --install` into a private prefix: exactly the expected files, runnable programs, the default templates as
# shipped, a desktop entry that passes desktop-file-validate with its icon, and a udev rule that grants the seat's
# user access to the build's keyboard and nothing else.
# Usage: installed-tree.sh BUILD_DIR SOURCE_DIR gui|nogui
set -euo pipefail
build=$1
source_dir=$2
gui=$3
. "$(dirname "$0")/expected-files.sh"
work=$(mktemp -d /tmp/zarvo-install-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }

actual=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
diff <(expected_files "$gui") <(echo "$actual") || fail "installed files differ from the expected layout (< expected, > installed)"

for program in zarvo-cli zarvo-kbsim $([ "$gui" = gui ] && echo Zarvo); do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# The installed command line works from anywhere.
(cd "$work" && "$prefix/bin/zarvo-cli" models >"$work/models.txt") || fail "installed zarvo-cli models failed"
grep -q '^2013' "$work/models.txt" || fail "installed zarvo-cli models lists no TQ480: $(cat "$work/models.txt")"

for template in "$source_dir"/data/templates/*.txt; do
  cmp "$template" "$prefix/share/zarvo/templates/$(basename "$template")" || fail "$(basename "$template") differs"
done

# Debian's documentation of each package: the licence in the machine-readable format, the changelog of this
# version, and a manual page for each program.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for package in $(packages "$gui"); do
  doc=$prefix/share/doc/$package
  head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "share/doc/$package/copyright is not in the machine-readable format"
  [ "$(gzip -dc "$doc/changelog.gz" | head -1)" = "zarvo ($version) unstable; urgency=medium" ] ||
    fail "share/doc/$package/changelog.gz does not start with this version $version: $(gzip -dc "$doc/changelog.gz" | head -1)"
done
for program in zarvo-cli zarvo-kbsim $([ "$gui" = gui ] && echo Zarvo); do
  page=$prefix/share/man/man1/$program.1.gz
  gzip -dc "$page" | grep -qi "^\.TH \"\?$program\"\? \"\?1\"\? " || fail "$program.1.gz is no manual page of $program"
done
# Every subcommand zarvo-cli --help lists has its own part in the manual page, with its options.
cli_page=$(gzip -dc "$prefix/share/man/man1/zarvo-cli.1.gz")
for sub in $("$prefix/bin/zarvo-cli" --help | awk '/^Subcommands:/ { on = 1; next } on && NF == 0 { on = 0 } on { print $1 }'); do
  grep -qF ".SS \"zarvo\\-cli $sub\"" <<<"$cli_page" || fail "man zarvo-cli has no part for the subcommand $sub"
done
grep -qF 'REQUIRED unless \-\-device' <<<"$cli_page" || fail "man zarvo-cli does not show read/write's --port rule"

if [ "$gui" = gui ]; then
  metainfo=$prefix/share/metainfo/invalid.zarvo.Zarvo.metainfo.xml
  # --no-net: the web addresses in it are not reachable from a test machine.
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate refuses the AppStream file"
  else
    echo "appstreamcli is not installed (scripts/setup-deps.sh --tests installs it): AppStream file not validated"
  fi
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream file names no release $version"
  desktop=$prefix/share/applications/zarvo.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses zarvo.desktop"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon named $icon"
fi

rule=$prefix/lib/udev/rules.d/70-zarvo-keyboard.rules
number=$(basename "$rule" | cut -d- -f1)
[ "$number" -lt 73 ] || fail "the rule must come before 73-seat-late.rules, which applies uaccess"
rules=$(grep -v -e '^#' -e '^[[:space:]]*$' "$rule")
[ "$(echo "$rules" | wc -l)" -eq 1 ] || fail "expected one rule line: $rules"
vendor=$(udev_id "$build" ZARVO_USB_VENDOR_ID)
product=$(udev_id "$build" ZARVO_USB_PRODUCT_ID)
expected_rule="SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"$vendor\", ATTRS{idProduct}==\"$product\", TAG+=\"uaccess\""
[ "$rules" = "$expected_rule" ] || fail "rule is: $rules; expected: $expected_rule"
# Never a mode, group or owner: those would reach every account of the machine, not the seat's user.
! grep -q -e 'MODE' -e 'GROUP' -e 'OWNER' <<<"$rules" || fail "the rule changes mode, group or owner"
echo "installed tree: $(echo "$actual" | wc -l) files as expected"
