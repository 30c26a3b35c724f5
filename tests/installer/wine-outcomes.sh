#!/usr/bin/env bash
# The real setup.exe under Wine, in the private prefix of wine-prefix.sh: each outcome Wine can reach with its
# exact message box text and exit code. Wine lists no PS/2 keyboard, so a run that passes every check ends with
# "No PS/2 keyboard found !". The message boxes show on a private Xvfb and are answered with Return; Wine's msgbox
# trace gives their texts (escaped as Wine prints them: a line break is \n).
# Usage: wine-outcomes.sh SETUP_EXE PREFIX
set -euo pipefail
exe=$(realpath -m -- "$1")
prefix=$(realpath -m -- "$2")  # Wine wants an absolute prefix
for tool in wine wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
[ -f "$exe" ] || { echo "no setup.exe at $exe: skipped"; exit 77; }
[ -f "$prefix/system.reg" ] || { echo "no Wine prefix at $prefix"; exit 1; }

export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all,trace+msgbox
work=$(mktemp -d /tmp/zarvo-setup-wine.XXXXXX)
xvfb=""
finish() {
  exec 4>&- || true
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for ((i = 0; i < 200; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# A console that waits on a pipe keeps one Wine session up for all runs, so that each run of setup.exe starts a
# process instead of Wine's whole set of system services; it ends when the script closes the pipe.
mkfifo "$work/keep-session"
wine cmd.exe <"$work/keep-session" >/dev/null 2>&1 &
exec 4>"$work/keep-session"

drive_c=$prefix/drive_c
maker="$drive_c/Program Files (x86)/Orvane"
system32=$drive_c/windows/system32
version=""

# Wine's Windows version for setup.exe alone (win7 is 6.1, win8 6.2, win10 10.0).
set_version() {
  [ "$version" = "$1" ] && return
  wine reg add 'HKCU\Software\Wine\AppDefaults\setup.exe' /v Version /d "$1" /f >/dev/null 2>&1
  version=$1
}

# The product as the editor's installer leaves it: FOLDER under the maker folder with the driver package FILES in
# its Win7_drivers folder ("-": no Win7_drivers folder). An empty FOLDER: no product installed.
install_product() {
  local folder=$1 files=$2 file
  rm -rf "$maker"
  mkdir -p "$maker/Other Product"
  [ -n "$folder" ] || return 0
  mkdir -p "$maker/$folder"
  cp "$exe" "$maker/$folder/setup.exe"
  [ "$files" != "-" ] || return 0
  mkdir -p "$maker/$folder/Win7_drivers"
  for file in $files; do
    printf 'package file\r\n' >"$maker/$folder/Win7_drivers/$file"
  done
}

# Runs setup.exe in DIRECTORY, answers every message box and leaves the exit code in $code and the texts of the
# boxes, one per line, in $messages.
run_setup() {
  local directory=$1 pid id i
  : >"$work/stderr"
  (cd "$directory" && exec wine "$exe") >/dev/null 2>"$work/stderr" &
  pid=$!
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    for id in $(xdotool search --onlyvisible --name '^setup$' 2>/dev/null); do
      xdotool key --window "$id" Return 2>/dev/null || true
    done
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    code=timeout
  else
    code=0
    wait "$pid" || code=$?
  fi
  messages=$(sed -n 's/.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"$/\1/p' "$work/stderr")
}

failures=0
check() {
  local what=$1 windows=$2 folder=$3 files=$4 where=$5 want_message=$6 want_code=$7 directory start
  set_version "$windows"
  install_product "$folder" "$files"
  case $where in
    system) directory=$system32 ;;
    own) directory="$maker/$folder" ;;
  esac
  start=$(date +%s.%N)
  run_setup "$directory"
  if [ "$messages" = "$want_message" ] && [ "$code" = "$want_code" ]; then
    awk -v w="$what" -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "ok   %-44s %.1f s\n", w, e - s }'
  else
    failures=$((failures + 1))
    echo "FAIL $what"
    echo "     message: [$messages] exit code: $code"
    echo "     wanted:  [$want_message] exit code: $want_code"
    { grep -v 'trace:msgbox' "$work/stderr" || true; } | head -n 20 | sed 's/^/     wine: /'
  fi
}

wrong_version='Wrong Windows Version!\nThis utility can be run only\nunder Windows Xp/Vista/7.'
no_product='Installation failed !\nNo product information !'
no_setup_fold='Installation failed !\nNo setup fold information !'
no_setup_information='Installation failed !\nNo setup information !'
no_ps2_keyboard='No PS/2 keyboard found !'

#     what                                       Windows folder                   driver files             started in
check "no product folder"                        win7  ""                        "kbport.inf"              system "$no_product" 1
check "product folder in another letter case"    win7  "pROGRAMMABLE kEYBOARD"   "kbport.inf"              system "$no_ps2_keyboard" 1
check "started from its own folder"              win7  "Programmable Keyboard"   "kbport.inf"              own    "$no_setup_fold" 1
check "no driver folder"                         win7  "Programmable Keyboard"   "-"                       system "$no_setup_information" 1
check "no setup information file, a PDF instead" win7  "Programmable Keyboard"   "MANUAL.PDF kbport.sys"   system "$no_setup_information" 1
check "no PS/2 keyboard"                         win7  "Programmable Keyboard"   "MANUAL.PDF kbport.inf"   system "$no_ps2_keyboard" 1
check "Windows Vista"                            vista "Programmable Keyboard"   "kbport.inf"              system "$no_ps2_keyboard" 1
check "Windows 8 is too new"                     win8  "Programmable Keyboard"   "kbport.inf"              system "$wrong_version" 1
check "Windows 10 is too new"                    win10 "Programmable Keyboard"   "kbport.inf"              system "$wrong_version" 1
[ $failures -eq 0 ] || { echo "$failures of the runs under Wine went wrong"; exit 1; }
