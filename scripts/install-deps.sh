#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing:
# clang for the CI's second compile of every unit, valgrind for counting the
# benchmarks' instructions (callgrind).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev
  libsqlite3-dev unixodbc-dev tdsodbc libsqliteodbc
  postgresql odbc-postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool poppler-utils fonts-dejavu-core
  clang
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
