#!/usr/bin/env bash
# `cpack -G DEB` from the build folder into a private folder: one package named zarvo, the same files as
# `cmake --install` under /usr, dependencies computed from the programs' shared libraries, and the script that
# applies the udev rule to a keyboard already plugged in.
# Usage: debian-package.sh BUILD_DIR SOURCE_DIR gui|nogui
set -euo pipefail
build=$1
gui=$3
. "$(dirname "$0")/expected-files.sh"
work=$(mktemp -d /tmp/zarvo-deb-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = zarvo ] || fail "package name is $(dpkg-deb -f "$deb" Package)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), project $version"

depends=$(dpkg-deb -f "$deb" Depends)
needed=(libc6 libstdc++6 libhidapi-hidraw0)
[ "$gui" = gui ] && needed+=(libqt6core6 libqt6gui6 libqt6widgets6)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for package in "${needed[@]}"; do
  grep -Fxq "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
if [ "$gui" = gui ]; then
  recommends=$(dpkg-deb -f "$deb" Recommends)
  for package in fonts-crosextra-carlito fonts-liberation fonts-dejavu-core; do
    tr ',' '\n' <<<"$recommends" | sed 's/^ *//' | grep -Fxq "$package" || fail "Recommends lacks $package: $recommends"
  done
fi

content=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort)
diff <(expected_files "$gui") <(echo "$content") || fail "package files differ from the expected layout (< expected, > packaged)"
# Nothing in the package may be writable by anyone but root.
if dpkg-deb -c "$deb" | awk '$1 !~ /^l/ { print $1 }' | grep -q '^.\{8\}w'; then fail "a world-writable entry in the package"; fi

# The extended description as apt show prints it: plain lines within Debian's 80 columns, none starting with the
# ";" a list of strings would leave.
description=$(dpkg-deb -f "$deb" Description)
[ "$(echo "$description" | wc -l)" -ge 2 ] || fail "no extended description: $description"
if echo "$description" | tail -n +2 | grep -q '^ *;'; then fail "a description line starts with ';': $description"; fi
if echo "$description" | awk 'length > 80 { found = 1 } END { exit !found }'; then
  fail "a description line is wider than 80 columns: $description"
fi

dpkg-deb -I "$deb" postinst >"$work/postinst" 2>/dev/null || fail "no postinst in the package"
grep -q 'udevadm trigger' "$work/postinst" || fail "postinst does not apply the rule to keyboards already plugged in"
echo "package $(basename "$deb"): Depends: $depends"
