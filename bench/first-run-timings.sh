#!/usr/bin/env bash
# Times a new user's first ./run.sh on a fresh Debian 12 system: a debootstrap chroot of bookworm with the package
# sources of a standard installation, a clone of this checkout's HEAD in it, no compiler cache, no display. Prints
# the seconds of the package installation (scripts/setup-deps.sh) and of the rest of ./run.sh (configure, build,
# editor start and its screenshot) apart, with the build's CPU seconds and the load average before and after, since
# the machine may be busy with other work.
#   bench/first-run-timings.sh [WORK_DIR] [MIRROR]   as root; WORK_DIR keeps the fresh system's archive for next time
# Environment: ZARVO_FIRST_RUN_ARGS (extra arguments for the first configure, e.g. -DZARVO_PRECOMPILE_HEADERS=OFF,
# passed through ZARVO_CMAKE_ARGS), ZARVO_FIRST_RUN_KEEP=1 keeps the chroot afterwards.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/var/tmp/zarvo-first-run}
mirror=${2:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "first-run-timings.sh: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "first-run-timings.sh: apt-get install debootstrap" >&2; exit 1; }
mkdir -p "$work"
base=$work/bookworm-base.tar
if [ ! -f "$base" ]; then
  debootstrap bookworm "$work/base" "$mirror" >"$work/debootstrap.log"
  # The sources of a standard installation: the release, its updates and the security archive.
  security=${mirror%/debian}/debian-security
  cat >"$work/base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
  tar -C "$work/base" -cf "$base" .
  rm -rf "$work/base"
fi

root=$work/run.$$
mkdir -p "$root"
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  if [ "${ZARVO_FIRST_RUN_KEEP:-0}" != 1 ]; then rm -rf "$root"; else echo "kept: $root"; fi
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
git clone -q "$source_dir" "$root/root/zarvo"

inside() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    ZARVO_CMAKE_ARGS="${ZARVO_FIRST_RUN_ARGS:-}" bash -c "$1"
}
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load average before: $(load)"
start=$(date +%s.%N)
inside 'cd /root/zarvo && scripts/setup-deps.sh >/root/setup-deps.log 2>&1' || {
  echo "scripts/setup-deps.sh failed:" >&2
  tail -30 "$root/root/setup-deps.log" >&2
  exit 1
}
apt_done=$(date +%s.%N)
echo "load average after the packages: $(load); packages took $(awk -v s="$start" -v a="$apt_done" 'BEGIN { printf "%.0f", a - s }') s"
# A fresh system has no time(1): the shell's own "times" gives the CPU seconds of everything ./run.sh started. Not
# through a pipe: a pipeline's subshell has waited for no children and would say 0.
if ! inside 'cd /root/zarvo && ./run.sh >/root/run.log 2>&1; status=$?; times >/root/run.cpu; exit $status'
then
  echo "./run.sh failed:" >&2
  tail -30 "$root/root/run.log" >&2
  exit 1
fi
run_done=$(date +%s.%N)
echo "load average after ./run.sh: $(load)"
steps=$(grep -vc '^#' "$root/root/zarvo/build/plain/.ninja_log")
cpu=$(tail -1 "$root/root/run.cpu")
printf 'packages (scripts/setup-deps.sh): %s s\n' "$(awk -v s="$start" -v a="$apt_done" 'BEGIN { printf "%.0f", a - s }')"
awk -v s="$start" -v a="$apt_done" -v r="$run_done" -v cpu="$cpu" -v steps="$steps" 'BEGIN {
  # "1m2.345s 0m3.210s": user and system time of the children
  n = split(cpu, c, /[ ms]+/)
  cpu_seconds = c[1] * 60 + c[2] + c[3] * 60 + c[4]
  printf "./run.sh after them (configure, build, editor screenshot): %.0f s, %.0f CPU s, %d build steps\n", r - a, cpu_seconds, steps
  printf "clone to editor screenshot: %.0f s\n", r - s
}'
screenshot=$(sed -n 's/^Screenshot of the main window saved to \(.*\.png\)$/\1/p' "$root/root/run.log" | tail -1)
[ -n "$screenshot" ] && [ -f "$root$screenshot" ] || { echo "no screenshot; ./run.sh said:" >&2; cat "$root/root/run.log" >&2; exit 1; }
cp "$root$screenshot" "$work/first-run-screenshot.png"
echo "screenshot: $work/first-run-screenshot.png"
