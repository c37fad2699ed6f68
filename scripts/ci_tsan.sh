#!/usr/bin/env bash
# CI: the parallel paths built with ThreadSanitizer in build-tsan: the worker
# pool's stress test, the ordered merge and the scan's tests in process, then a few scans side
# by side through the executable (a race report fails its run).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELMORAT_TSAN_BUILD:-build-tsan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAT_SANITIZE_THREAD=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target velmorat velmorat_tests

export TSAN_OPTIONS=halt_on_error=1:exitcode=87:second_deadlock_stack=1
"$build/tests/velmorat_tests" --gtest_filter='WorkerPool.*:BlockMerge.*:Scanner.*:RangeParallelEngine.*'
VELMORAT_BUILD=$build scripts/load_test.sh 4 2 1
