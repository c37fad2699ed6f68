#!/usr/bin/env bash
# CI: the libFuzzer targets (clang, in build-fuzz) replay the committed seed
# corpus, then fuzz for about a minute each (VELMORAT_FUZZ_SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

seconds=${VELMORAT_FUZZ_SECONDS:-60}
for target in command_line_fuzz scanner_fuzz stream_decoder_fuzz text_engine_fuzz seam_record_fuzz seam_join_fuzz; do
  echo "== $target: seed corpus"
  scripts/fuzz.sh "$target" replay
  echo "== $target: $seconds s"
  # a fresh corpus each time; the whole log only when the run fails
  corpus=$(mktemp -d)
  log=$(mktemp)
  if VELMORAT_FUZZ_CORPUS=$corpus scripts/fuzz.sh "$target" "$seconds" >"$log" 2>&1; then
    grep -E '^stat::|^Done|^INFO: fuzzed' "$log" || tail -n 5 "$log"
  else
    cat "$log"
    echo "$target failed; the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  rm -rf "$corpus" "$log"
done
