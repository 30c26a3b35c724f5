#!/usr/bin/env bash
# `cpack -G DEB` from the build folder into a private folder: the package zarvo-cli (the command line, the simulator,
# the templates, the udev rule) and, with the editor, the package zarvo that depends on it; together the same files
# as `cmake --install` under /usr, each package's dependencies computed from its own programs' shared libraries
# (none of them Qt for zarvo-cli), and the script that applies the udev rule to a keyboard already plugged in.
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
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
made=$(cd "$work" && ls -- *.deb 2>/dev/null | LC_ALL=C sort | xargs)
expected=$(for package in $(packages "$gui"); do echo "${package}_${version}_$(dpkg --print-architecture).deb"; done |
  LC_ALL=C sort | xargs)
[ "$made" = "$expected" ] || fail "expected the packages $expected, found: $made"

# A Depends or Recommends field as one package name per line.
names() { tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | sed '/^$/d'; }

for package in $(packages "$gui"); do
  deb=$work/${package}_${version}_$(dpkg --print-architecture).deb
  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$package: package name is $(dpkg-deb -f "$deb" Package)"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package: version $(dpkg-deb -f "$deb" Version), project $version"
  [ "$(dpkg-deb -f "$deb" Source)" = zarvo ] || fail "$package: source is $(dpkg-deb -f "$deb" Source), not zarvo"

  depends=$(dpkg-deb -f "$deb" Depends)
  recommends=$(dpkg-deb -f "$deb" Recommends)
  case $package in
    zarvo-cli)
      needed=(libc6 libstdc++6 libhidapi-hidraw0 libhpdf-2.3.0 fonts-dejavu-core)
      # A roll-out host installs only this package: nothing of Qt or ICU, not even recommended.
      if unwanted=$(names "$depends"$'\n'"$recommends" | grep -Ei '^lib(qt|icu)|^zarvo$'); then
        fail "zarvo-cli depends on or recommends $(xargs <<<"$unwanted"): Depends: $depends; Recommends: $recommends"
      fi
      dpkg-deb -I "$deb" postinst >"$work/postinst" 2>/dev/null || fail "no postinst in zarvo-cli"
      grep -q 'udevadm trigger' "$work/postinst" || fail "postinst does not apply the rule to keyboards already plugged in"
      ;;
    zarvo)
      needed=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
      tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//' | grep -Fxq "zarvo-cli (= $version)" ||
        fail "zarvo does not depend on zarvo-cli (= $version): $depends"
      for font in fonts-crosextra-carlito fonts-liberation fonts-dejavu-core; do
        names "$recommends" | grep -Fxq "$font" || fail "zarvo's Recommends lacks $font: $recommends"
      done
      ;;
  esac
  for needed_package in "${needed[@]}"; do
    names "$depends" | grep -Fxq "$needed_package" || fail "$package's Depends lacks $needed_package: $depends"
  done

  content=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort)
  diff <(package_files "$package") <(echo "$content") ||
    fail "$package: package files differ from the expected layout (< expected, > packaged)"
  # Nothing in the package may be writable by anyone but root.
  if dpkg-deb -c "$deb" | awk '$1 !~ /^l/ { print $1 }' | grep -q '^.\{8\}w'; then
    fail "$package: a world-writable entry in the package"
  fi

  # The extended description as apt show prints it: plain lines within Debian's 80 columns, none starting with the
  # ";" a list of strings would leave.
  description=$(dpkg-deb -f "$deb" Description)
  [ "$(echo "$description" | wc -l)" -ge 2 ] || fail "$package: no extended description: $description"
  if echo "$description" | tail -n +2 | grep -q '^ *;'; then
    fail "$package: a description line starts with ';': $description"
  fi
  if echo "$description" | awk 'length > 80 { found = 1 } END { exit !found }'; then
    fail "$package: a description line is wider than 80 columns: $description"
  fi
  summaries+=("$(head -1 <<<"$description")")
  echo "package $(basename "$deb"): Depends: $depends"
done
# Two packages with one summary could not be told apart in a package list.
[ "$(printf '%s\n' "${summaries[@]}" | sort -u | wc -l)" = "${#summaries[@]}" ] ||
  fail "packages share a summary: ${summaries[*]}"
