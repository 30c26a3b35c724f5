#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; quick when they are already there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev libgl-dev libcli11-dev libhidapi-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth x11-xserver-utils fonts-dejavu-core
          fonts-crosextra-carlito fonts-liberation
          g++-mingw-w64-x86-64 wine wine64 xdotool imagemagick
          clang libclang-rt-14-dev
          desktop-file-utils dpkg-dev)
# ansible-core runs the example playbook in its test; without its recommended packages, which are the whole
# collection of third-party Ansible modules (about 260 MB) that the playbook does not use.
lean=(ansible-core)
missing=()
missing_lean=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
for p in "${lean[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing_lean+=("$p")
done
if [ $((${#missing[@]} + ${#missing_lean[@]})) -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages (run as root to install): ${missing[*]} ${missing_lean[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then apt-get install -y -qq "${missing[@]}"; fi
  if [ ${#missing_lean[@]} -gt 0 ]; then apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"; fi
fi
