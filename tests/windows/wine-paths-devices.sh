#!/usr/bin/env bash
# zarvo-cli.exe under Wine, where Windows differs from Linux: file names with blanks and letters of other scripts,
# Windows' own path forms (drive letters, backslashes), a read-only target, paths over MAX_PATH and a name over the
# file system's limit; and a machine with no keyboard at all (Wine shows no HID keyboard and has no port driver).
# Usage: wine-paths-devices.sh LINUX_CLI WINDOWS_CLI PREFIX TEMPLATES_DIR
set -euo pipefail
source "$(dirname "$0")/wine-session.sh" "$@"

cp "$templates/TQ480.txt" "$templates/MV110.txt" "$work/"
(cd "$work" && "$linux_cli" import TQ480.txt --model TQ480 -o expected.tpl >/dev/null)
# Windows' own name of the work folder: Wine shows the Unix root as drive Z.
windows_work="Z:${work//\//\\}"

failures=0
code=0
out=""
err=""
# run ARGUMENT...: zarvo-cli.exe in the work folder; leaves $code, $out and $err.
run() {
  code=0
  (cd "$work" && exec wine "$windows_cli" "$@") >"$work/run.out" 2>"$work/run.err" || code=$?
  out=$(cat "$work/run.out")
  err=$(cat "$work/run.err")
}
# expect WHAT CODE STDOUT STDERR: the last run's outcome, exactly ("*" takes any standard error).
expect() {
  local what=$1 want_code=$2 want_out=$3 want_err=$4
  if [ "$code" = "$want_code" ] && [ "$out" = "$want_out" ] && { [ "$want_err" = "*" ] || [ "$err" = "$want_err" ]; }; then
    echo "ok   $what"
  else
    failures=$((failures + 1))
    echo "FAIL $what"
    echo "     exit $code, wanted $want_code"
    echo "     stdout: [$out]"
    echo "     wanted: [$want_out]"
    echo "     stderr: [$err]"
    [ "$want_err" = "*" ] || echo "     wanted: [$want_err]"
  fi
}
# same_file WHAT FILE: FILE holds exactly the template Linux made from the same text template.
same_file() {
  if cmp -s "$work/expected.tpl" "$2"; then
    echo "ok   $1"
  else
    failures=$((failures + 1))
    echo "FAIL $1: $2 is not the expected template"
  fi
}

# Names with blanks, accents, Cyrillic and Chinese letters: made by zarvo-cli.exe, read back by it and by Linux,
# which sees the same UTF-8 file names.
for name in "Kasse Nr 3.tpl" "Filiale Süd – Größe.tpl" "шаблон кассы.tpl" "收银台 模板.tpl"; do
  mkdir -p "$work/out"
  run import TQ480.txt --model TQ480 -o "out/$name"
  expect "import -o \"$name\"" 0 "" ""
  same_file "\"$name\" holds the template" "$work/out/$name"
  run check "out/$name" --model TQ480
  expect "check \"$name\"" 0 "$(cd "$work" && "$linux_cli" check "out/$name" --model TQ480)" ""
done
folder="Vorlagen für Kasse"
mkdir -p "$work/$folder"
run import TQ480.txt --model TQ480 -o "$windows_work\\$folder\\drive letter and backslashes.tpl"
expect "import -o to a drive letter path with backslashes" 0 "" ""
same_file "the file is in the folder named with backslashes" "$work/$folder/drive letter and backslashes.tpl"
run export "$windows_work\\$folder\\drive letter and backslashes.tpl" --model TQ480 -o "$folder/mixed/../exported.txt"
expect "export a backslash path into a path with / and .." 0 "" ""
if cmp -s "$work/$folder/exported.txt" <("$linux_cli" export "$work/expected.tpl" --model TQ480); then
  echo "ok   the exported text template is the one Linux exports"
else
  failures=$((failures + 1))
  echo "FAIL the exported text template differs from Linux's"
fi
ls -a "$work/$folder" >"$work/listing"
if grep -q '\.tmp$' "$work/listing"; then
  failures=$((failures + 1))
  echo "FAIL a temporary file was left: $(tr '\n' ' ' <"$work/listing")"
fi

# A read-only file is not replaced: nothing is written and the old bytes stay. Windows marks it with the read-only
# attribute, which Wine keeps as a file without write permission.
cp "$work/expected.tpl" "$work/readonly.tpl"
wine cmd.exe /c attrib +r "$windows_work\\readonly.tpl" >/dev/null 2>&1
run import MV110.txt --model MV110 -o readonly.tpl
expect "import -o onto a read-only file" 1 "" "*"
same_file "the read-only file keeps its bytes" "$work/readonly.tpl"

# Beyond MAX_PATH (260): a folder path of about 330 characters, each name well under the 255 a name may have.
deep=""
for part in "Zweigstelle Nord" "Kassen im Erdgeschoss" "Vorlagen der Saison 2026 für alle Tastaturen" \
            "noch eine Ebene mit einem recht langen Namen für den Test" \
            "und eine weitere Ebene, damit der Pfad über zweihundertsechzig Zeichen kommt" \
            "letzte Ebene mit Umlauten äöü und ß"; do
  deep="$deep/$part"
done
mkdir -p "$work$deep"
long_path="$windows_work$(tr '/' '\\' <<<"$deep")\\TQ480 Vorlage.tpl"
echo "     a path of $(wc -m <<<"$long_path") characters"
run import TQ480.txt --model TQ480 -o "$long_path"
expect "import -o to a path over MAX_PATH" 0 "" ""
same_file "the file over MAX_PATH holds the template" "$work$deep/TQ480 Vorlage.tpl"
run check "$long_path" --model TQ480
expect "check a path over MAX_PATH" 0 "$long_path: no problems found" ""
# A single name of 256 characters is more than any Windows file system takes: refused, nothing made.
long_name=$(printf 'n%.0s' $(seq 1 252)).tpl
run import TQ480.txt --model TQ480 -o "$long_name"
expect "import -o to a name of 256 characters" 1 "" "*"
grep -qi "too long" <<<"$err" || { failures=$((failures + 1)); echo "FAIL the message does not say the name is too long"; }
if compgen -G "$work/n*" >/dev/null; then
  failures=$((failures + 1))
  echo "FAIL a file was made for the over-long name"
fi

# No keyboard on this machine: an empty list, and the messages and exit statuses of the Linux program, each USB
# message followed by its cause and what to do.
no_keyboard='There is no TQ series keyboard connected!
No keyboard of this kind is plugged in, or its cable or hub does not pass it on. Plug the keyboard in directly (not through a hub) and check that the system lists it (lsusb on Linux, the Device Manager on Windows).'
run list
expect "list without keyboards" 0 "" ""
run list --json
expect "list --json without keyboards" 0 "[]" ""
run read --port usb -o never.tpl
expect "read --port usb without a keyboard" 1 "" "$no_keyboard"
run write expected.tpl --port usb
expect "write --port usb without a keyboard" 1 "" "$no_keyboard"
run write expected.tpl --all --verify
expect "write --all without keyboards" 1 "" "$no_keyboard"
run read --port ps2 -o never.tpl
expect "read --port ps2 without the port driver" 1 "" "Can't open the KB driver"
run write expected.tpl --port ps2
expect "write --port ps2 without the port driver" 1 "" "Can't open the KB driver"
[ ! -e "$work/never.tpl" ] || { failures=$((failures + 1)); echo "FAIL a failed read left never.tpl"; }

[ $failures -eq 0 ] || { echo "$failures checks went wrong"; exit 1; }
