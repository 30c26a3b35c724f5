# Sourced by scripts that drive zarvo-kbsim: start_kbsim KBSIM [OPTIONS...] starts a simulated keyboard on two
# sockets in a private folder ($work), points zarvo-cli at it and stops it again when the script exits.
work=$(mktemp -d /tmp/zarvo-kbsim.XXXXXX)
sim=""
stop_kbsim() {
  if [ -n "$sim" ]; then
    kill -TERM "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_kbsim EXIT

start_kbsim() {
  local kbsim=$1 i
  shift
  "$kbsim" --hid "$work/hid.sock" --kbport "$work/kbport.sock" "$@" 2>"$work/kbsim.log" &
  sim=$!
  for ((i = 0; i < 100; i++)); do
    [ -S "$work/hid.sock" ] && [ -S "$work/kbport.sock" ] && break
    sleep 0.05
  done
  export ZARVO_HID_SIM="$work/hid.sock" ZARVO_KBPORT="$work/kbport.sock"
}
