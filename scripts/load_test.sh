#!/usr/bin/env bash
# Several scans at once on an oversubscribed machine: every run must finish
# (a run that takes longer than the limit counts as hung) and write exactly
# the bytes of a quiet run of the same command.
#
# usage: scripts/load_test.sh [COPIES [RUNS [MIB]]]
#   COPIES loops side by side (default 8), RUNS scans per loop and mode
#   (default 30), a corpus of MIB mebibytes (default 4; -qds0 scans an eighth
#   of it, its output being some 800 times the input).
# Environment: VELMORAT_BUILD (default build), LOAD_LIMIT seconds per run (300).
set -euo pipefail
cd "$(dirname "$0")/.."
copies=${1:-8}
runs=${2:-30}
mib=${3:-4}
build=${VELMORAT_BUILD:-build}
limit=${LOAD_LIMIT:-300}

cmake --build "$build" --parallel --target velmorat velmorat-make-corpus >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/velmorat-make-corpus" "$mib" >"$work/input.bin"
head -c $((mib * 131072)) "$work/input.bin" >"$work/small.bin"

digest() { sha256sum | cut -d' ' -f1; }

status=0
for mode in -qdjW -qdsW -qds0; do
    input=$work/input.bin
    [ "$mode" = -qds0 ] && input=$work/small.bin
    quiet=$("$build/velmorat" "$mode" "$input" | digest)
    for c in $(seq "$copies"); do
        (
            for r in $(seq "$runs"); do
                # pipefail: a run killed by the limit fails the substitution
                if ! out=$(timeout "$limit" "$build/velmorat" "$mode" "$input" | digest); then
                    echo "hung or failed"
                elif [ "$out" != "$quiet" ]; then
                    echo "differs"
                else
                    echo "ok"
                fi
            done >"$work/result.$c"
        ) &
    done
    wait
    total=$(cat "$work"/result.* | wc -l)
    good=$(cat "$work"/result.* | grep -c '^ok$' || true)
    echo "$mode: $good of $total runs finished with the quiet run's output ($copies side by side, $(nproc) cores)"
    [ "$good" = "$total" ] || status=1
    rm -f "$work"/result.*
done
exit "$status"
