#!/usr/bin/env bash
# CI: scans side by side on more threads than there are cores, each checked
# against a quiet run (scripts/load_test.sh; a shorter round than by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/load_test.sh "${VELMORAT_LOAD_COPIES:-6}" "${VELMORAT_LOAD_RUNS:-4}" 2
