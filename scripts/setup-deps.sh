#!/usr/bin/env bash
# Installs the Debian 12 packages Zarvo needs; quick when they are already there.
#   scripts/setup-deps.sh           what building and running the programs needs (./run.sh)
#   scripts/setup-deps.sh --tests   that and what only the tests, the benchmarks, the Windows installer build and
#                                   fuzzing need (./test.sh), the browser editor's packages included
#   scripts/setup-deps.sh --web     what building, serving and looking at the browser editor needs (./run.sh --web)
# The programs' packages come without their recommended packages, which the build does not need and which would
# double what a fresh system downloads; the test tools come with theirs (Wine wants its fonts and libraries).
set -euo pipefail
tier=programs
case "${1:-}" in
  "") ;;
  --tests) tier=tests ;;
  --web) tier=web ;;
  *) echo "usage: scripts/setup-deps.sh [--tests | --web]" >&2; exit 2 ;;
esac

# Compiler and build tools, Qt 6 and the libraries the programs link, the manual page generator, the fonts the
# editor draws with (the keyboard view, the dialogs, the progress display), and Xvfb, with which ./run.sh shows the
# editor without a display.
programs=(cmake ninja-build g++ pkg-config
          qt6-base-dev libgl-dev libx11-dev libcli11-dev libhidapi-dev nlohmann-json3-dev libhpdf-dev
          help2man
          fonts-dejavu-core fonts-crosextra-carlito fonts-liberation
          xvfb xauth)
# GoogleTest and Google Benchmark; xdotool, xset and ImageMagick drive and look at the editor under Xvfb; mingw-w64
# and Wine build and run setup.exe; clang and its fuzzer runtime build the fuzz targets; dpkg-dev, lintian,
# desktop-file-utils and appstream build and check the Debian package; poppler's tools read legend PDFs back and
# rsvg-convert draws a legend sheet's picture for README.
tests=(libgtest-dev libgmock-dev libbenchmark-dev
       xdotool x11-xserver-utils imagemagick
       g++-mingw-w64-x86-64 wine wine64
       clang libclang-rt-14-dev
       dpkg-dev lintian desktop-file-utils appstream
       poppler-utils librsvg2-bin)
# The browser editor: emscripten builds its module, node and npm its page (the npm packages come with npm ci),
# fonttools with brotli subsets its fonts into WOFF2, headless Chromium tests it and takes its screenshot.
web=(cmake ninja-build nlohmann-json3-dev emscripten nodejs chromium fonttools python3-brotli
     fonts-dejavu-core fonts-crosextra-carlito fonts-liberation)
# Debian's node comes without npm; a node that brings its own npm keeps it.
if ! command -v npm >/dev/null; then web+=(npm); fi
# ansible-core runs the example playbook in its test; without its recommended packages, which are the whole
# collection of third-party Ansible modules (about 260 MB) that the playbook does not use.
tests_lean=(ansible-core)

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
if [ "$tier" = web ]; then
  mapfile -t missing_programs < <(missing "${web[@]}")
else
  mapfile -t missing_programs < <(missing "${programs[@]}")
fi
missing_tests=()
missing_tests_lean=()
if [ "$tier" = tests ]; then
  mapfile -t missing_tests < <(missing "${tests[@]}" "${web[@]}")
  mapfile -t missing_tests_lean < <(missing "${tests_lean[@]}")
fi
if [ $((${#missing_programs[@]} + ${#missing_tests[@]} + ${#missing_tests_lean[@]})) -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (run as root to install):" \
    "${missing_programs[*]} ${missing_tests[*]} ${missing_tests_lean[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing_programs[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing_programs[@]}"
fi
if [ ${#missing_tests_lean[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing_tests_lean[@]}"
fi
if [ ${#missing_tests[@]} -gt 0 ]; then
  apt-get install -y -qq "${missing_tests[@]}"
fi
