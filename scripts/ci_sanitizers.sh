#!/usr/bin/env bash
# CI: the whole test suite a second time, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan. The executables under test are
# built the same way, so a report in any of them fails the run: every report
# ends its process (-fno-sanitize-recover=all) with an exit status of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELMORAT_ASAN_BUILD:-build-asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAT_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# 86: no test expects it, so a report cannot pass for an expected failure.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 1200
