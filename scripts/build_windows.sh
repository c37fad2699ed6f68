#!/usr/bin/env bash
# Cross-builds a static velmorat.exe for 64-bit Windows with mingw-w64.
#
# The decoding tables are made by a generator that runs on this machine, so a
# native build comes first; one given as VELMORAT_TABLEGEN=<path to
# velmorat-tablegen> is used instead. The Windows build goes to build-win/
# (BUILD_WIN to change), the native one to build-native-win/ (BUILD_NATIVE).
set -euo pipefail
cd "$(dirname "$0")/.."

build_win=${BUILD_WIN:-build-win}
build_native=${BUILD_NATIVE:-build-native-win}
jobs=${JOBS:-$(nproc)}

tablegen=${VELMORAT_TABLEGEN:-}
if [ -z "$tablegen" ]; then
  cmake -S . -B "$build_native" -DCMAKE_BUILD_TYPE=Release -DVELMORAT_TESTS=OFF >/dev/null
  cmake --build "$build_native" --target velmorat-tablegen --parallel "$jobs"
  tablegen=$(pwd)/$build_native/velmorat-tablegen
fi

cmake -S . -B "$build_win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64-x86_64.cmake" \
  -DVELMORAT_TESTS=OFF -DVELMORAT_TABLEGEN="$tablegen" >/dev/null
cmake --build "$build_win" --parallel "$jobs"
echo "built $build_win/velmorat.exe"
