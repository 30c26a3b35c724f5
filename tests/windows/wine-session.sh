# Sourced by the Wine scripts here with their arguments (LINUX_CLI WINDOWS_CLI PREFIX TEMPLATES_DIR): skips when
# Wine or zarvo-cli.exe is missing, leaves $linux_cli, $windows_cli, $prefix, $templates and an empty work folder
# $work (removed on exit), and runs Windows programs in the private prefix made by tests/installer/wine-prefix.sh, in
# one Wine session kept up for the whole script (each program then starts as a process instead of bringing up Wine's
# system services anew); the session ends on exit.
linux_cli=$(realpath -- "$1")
windows_cli=$(realpath -m -- "$2")
prefix=$(realpath -m -- "$3")  # Wine wants an absolute prefix
templates=$(realpath -- "$4")
for tool in wine wineserver; do
  command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
done
[ -f "$windows_cli" ] || { echo "no zarvo-cli.exe at $windows_cli: skipped"; exit 77; }
[ -f "$prefix/system.reg" ] || { echo "no Wine prefix at $prefix"; exit 1; }
work=$(mktemp -d /tmp/zarvo-cli-wine.XXXXXX)

export WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
# Wine turns Unix file names and arguments into UTF-16 with the locale's character set; UTF-8, as on Linux.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wine_session_end() {
  exec 4>&- || true
  wineserver -k 2>/dev/null || true
}

wine_session_start() {
  mkfifo "$work/keep-session"
  wine cmd.exe <"$work/keep-session" >/dev/null 2>&1 &
  exec 4>"$work/keep-session"
}

trap 'wine_session_end; rm -rf "$work"' EXIT
wine_session_start
