#!/usr/bin/env bash
# CI for the Windows build: installs the cross compiler and Wine, builds
# velmorat.exe and runs its executable-level tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make g++-mingw-w64-x86-64-posix wine64)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

scripts/build_windows.sh
scripts/test_windows.sh
