#!/usr/bin/env bash
# Installs what the tests need and this machine lacks, with Debian's apt-get
# (as root, or through sudo): the program itself needs only a C++ compiler and
# CMake; the tests use GoogleTest, nlohmann-json, GNU parallel (byte ranges
# joined) and man (the manual page). Does nothing when all are there.
set -euo pipefail

packages=(cmake g++ make libgtest-dev nlohmann-json3-dev parallel man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing what the tests need: ${missing[*]}"
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install_test_tools.sh: not root and no sudo; install these: ${missing[*]}" >&2
  exit 1
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "${missing[@]}"
