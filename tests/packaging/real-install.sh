#!/usr/bin/env bash
# The Debian packages as a user gets them: built with cpack, checked by lintian (no error, no warning), installed
# into this machine with apt-get as a roll-out host (zarvo-cli alone) and then as a technician's desktop (zarvo
# besides) get them, tried there (the installed zarvo-cli, the manual pages, the desktop entry and the AppStream
# file) and removed again, together with whatever the installation brought in, so the machine is left with the
# packages it had. Needs root: skipped (exit 77) otherwise, and when a zarvo or zarvo-cli package is installed
# already, which this test would replace.
# Usage: real-install.sh BUILD_DIR gui|nogui
set -euo pipefail
build=$1
gui=$2
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing the package into this machine needs root (run as root to try it)"
command -v apt-get >/dev/null || skip "no apt-get: not a Debian system"

# Other builds on this machine may run this test at the same time: one installation at a time.
exec 9>/run/lock/zarvo-real-install-test.lock
flock 9

state() { dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 ~ /^.i/ { print $2 }' | LC_ALL=C sort; }
for package in zarvo zarvo-cli; do
  if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.i'; then
    skip "a $package package is installed on this machine already; this test would replace it"
  fi
done

work=$(mktemp -d /tmp/zarvo-real-install.XXXXXX)
before=$work/packages-before
state >"$before"
installed=0
remove() {
  if [ "$installed" = 1 ]; then
    # zarvo, zarvo-cli and every package their installation added; nothing the machine had before.
    mapfile -t added < <(state | LC_ALL=C comm -13 "$before" -)
    if [ ${#added[@]} -gt 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=600 "${added[@]}" \
        >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; echo "FAIL: apt-get purge ${added[*]}" >&2; }
    fi
    if ! state | diff "$before" - >"$work/left.diff"; then
      echo "FAIL: the machine's packages differ from before the test (< before, > now):" >&2
      cat "$work/left.diff" >&2
      rm -rf "$work"
      exit 1
    fi
  fi
  rm -rf "$work"
}
trap remove EXIT

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=()
packages=(zarvo-cli $([ "$gui" = gui ] && echo zarvo))
for package in "${packages[@]}"; do
  found=("$work/package/${package}"_*.deb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one ${package}_*.deb, found: ${found[*]}"
  debs+=("${found[0]}")
done

if command -v lintian >/dev/null; then
  # Informational tags are shown but allowed; an error or a warning fails.
  lintian --display-info "${debs[@]}" >"$work/lintian.log" 2>&1 || true
  sed 's/^/lintian: /' "$work/lintian.log"
  if grep -q '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
else
  echo "lintian is not installed (scripts/setup-deps.sh --tests installs it): the packages are not checked by it"
fi

# One package at a time, as a roll-out host (zarvo-cli alone) and then a technician's desktop get them: zarvo-cli
# must install and work without the editor's package.
installed=1
install_deb() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$1" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "apt-get install $(basename "$1") failed"
  }
}
install_deb "${debs[0]}"
# What a user runs first, from a folder of their own.
(cd "$work" && /usr/bin/zarvo-cli models >"$work/models.txt") || fail "the installed zarvo-cli models failed"
grep -q '^2013' "$work/models.txt" || fail "the installed zarvo-cli models lists no TQ480: $(cat "$work/models.txt")"
if dpkg-query -W -f='${db:Status-Abbrev}' zarvo 2>/dev/null | grep -q '^.i'; then
  fail "zarvo-cli brought the package zarvo"
fi
for deb in "${debs[@]:1}"; do install_deb "$deb"; done

for program in zarvo-cli zarvo-kbsim $([ "$gui" = gui ] && echo Zarvo); do
  page=$(man -w "$program") || fail "man -w $program finds no manual page"
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program: $page"
done
man -P cat zarvo-cli 2>/dev/null | grep -qi 'exit status' || fail "man zarvo-cli shows no exit statuses"
for package in "${packages[@]}"; do
  [ -f "/usr/share/doc/$package/copyright" ] && [ -f "/usr/share/doc/$package/changelog.gz" ] ||
    fail "no copyright or changelog.gz in /usr/share/doc/$package"
  grep -q '^License: Apache-2.0$' "/usr/share/doc/$package/copyright" ||
    fail "the copyright file of $package names no Apache-2.0 licence"
done

if [ "$gui" = gui ]; then
  desktop-file-validate /usr/share/applications/zarvo.desktop || fail "desktop-file-validate refuses zarvo.desktop"
  metainfo=(/usr/share/metainfo/*zarvo*.metainfo.xml)
  [ -f "${metainfo[0]}" ] || fail "no AppStream metadata in /usr/share/metainfo"
  # --no-net: the addresses in it are not reachable from a test machine.
  appstreamcli validate --no-net --pedantic "${metainfo[0]}" || fail "appstreamcli validate refuses ${metainfo[0]}"
fi
echo "installed $(basename -a "${debs[@]}" | xargs) with apt-get, tried them and removed them again"
