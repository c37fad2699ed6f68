#!/usr/bin/env bash
# CI: the tests of the parallel paths (the worker pool, the scan and the fast
# engine against the plain one) built with ThreadSanitizer in build-tsan; the
# executables they run are built the same way, so a data race in either fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELMORAT_TSAN_BUILD:-build-tsan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAT_SANITIZE_THREAD=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export TSAN_OPTIONS=halt_on_error=1:exitcode=87:second_deadlock_stack=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 1200 \
  -R '^(WorkerPool|Scanner|Differential|Integrity)\.'
