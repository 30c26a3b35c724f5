# Sourced by the Wine scripts here: runs Windows programs in the private prefix made by
# tests/installer/wine-prefix.sh, in one Wine session kept up for the whole script (each program then starts as a
# process instead of bringing up Wine's system services anew). Needs $prefix and $work; ends the session on exit.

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
