#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one of them for the given time,
# starting from the committed seed corpus; new inputs are kept in
# build-fuzz/corpus/TARGET (or VELMORAT_FUZZ_CORPUS), inputs that fail in
# build-fuzz/artifacts/.
#   scripts/fuzz.sh command_line_fuzz|scanner_fuzz|stream_decoder_fuzz|text_engine_fuzz|seam_record_fuzz|seam_join_fuzz SECONDS [libFuzzer options...]
# A replay of the seed corpus alone: scripts/fuzz.sh TARGET replay
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 command_line_fuzz|scanner_fuzz|stream_decoder_fuzz|text_engine_fuzz|seam_record_fuzz|seam_join_fuzz SECONDS|replay [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case "$target" in
  command_line_fuzz) max_len=1048576 ;;  # command lines of any length
  scanner_fuzz) max_len=16384 ;;
  stream_decoder_fuzz) max_len=16384 ;;
  text_engine_fuzz) max_len=4096 ;;  # every decoder and the judge on each input
  seam_record_fuzz) max_len=65536 ;;
  seam_join_fuzz) max_len=65536 ;;  # records the join reads beside a small file
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

build=${VELMORAT_FUZZ_BUILD:-build-fuzz}
mkdir -p "$build"
# quiet unless the build fails
if ! { [ -f "$build/CMakeCache.txt" ] ||
  CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORAT_FUZZ=ON -DVELMORAT_TESTS=OFF; } >"$build/fuzz-build.log" 2>&1 ||
  ! cmake --build "$build" --parallel "$(nproc)" --target "$target" >>"$build/fuzz-build.log" 2>&1; then
  cat "$build/fuzz-build.log" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}
seeds=tests/fuzz/corpus/$target
if [ "$seconds" = replay ]; then
  # each seed once
  exec "$build/tests/fuzz/$target" "$@" "$seeds"/*
fi

corpus=${VELMORAT_FUZZ_CORPUS:-$build/corpus/$target}
mkdir -p "$corpus" "$build/artifacts"
exec "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
  "$@" "$corpus" "$seeds"
