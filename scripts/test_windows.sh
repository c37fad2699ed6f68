#!/usr/bin/env bash
# Runs the executable-level tests of velmorat.exe under Wine:
#  1. build-win/velmorat_windows_test.exe, which starts velmorat.exe with exact
#     Windows command lines and compares standard output, standard error, exit
#     statuses and the files made, byte for byte;
#  2. the same inputs through velmorat.exe and through the native velmorat,
#     whose outputs (standard output, console list, every file) must be
#     identical: the embedded tables and the scan are the same program.
# Builds what is missing with scripts/build_windows.sh. Wine's first start
# makes its prefix (about 20 s), in build-win/wine-prefix unless WINEPREFIX
# says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build_win=${BUILD_WIN:-build-win}
build_native=${BUILD_NATIVE:-build-native-win}
jobs=${JOBS:-$(nproc)}

# Debian's wine64 package puts its binary in Wine's library folder.
wine=${WINE:-$(command -v wine64 || true)}
[ -n "$wine" ] || wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
[ -x "$wine" ] || { echo "wine64 not found (apt-get install wine64)" >&2; exit 1; }
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/$build_win/wine-prefix}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or HTML engine installers
unset DISPLAY

if [ ! -f "$build_win/velmorat.exe" ] || [ ! -f "$build_win/velmorat_windows_test.exe" ]; then
  scripts/build_windows.sh
fi
if [ ! -x "$build_native/velmorat" ]; then
  if [ ! -f "$build_native/CMakeCache.txt" ]; then
    cmake -S . -B "$build_native" -DCMAKE_BUILD_TYPE=Release -DVELMORAT_TESTS=OFF >/dev/null
  fi
  cmake --build "$build_native" --target velmorat --parallel "$jobs"
fi

start=$(date +%s.%N)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "making the Wine prefix $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  # wineboot returns while the new prefix's services still set it up; a
  # program started meanwhile may fail to start.
  [ -n "$wineserver" ] && "$wineserver" -w || true
fi
# One server for all the runs below, ended when they are done.
[ -n "$wineserver" ] && "$wineserver" -p 60 || true
ready=$(date +%s.%N)

failed=0
echo "== velmorat_windows_test.exe"
"$wine" "$build_win/velmorat_windows_test.exe" || failed=1

# Same inputs, same outputs: velmorat.exe against the native build.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp examples/sample.bin "$scratch/sample.bin"
head -c 150000 "$build_native/velmorat" >"$scratch/program.bin"  # text and code across reads
exe=$(pwd)/$build_win/velmorat.exe
native=$(pwd)/$build_native/velmorat
compare() {  # options input
  local options=$1 input=$2 case=$scratch/case
  rm -rf "$case" && mkdir -p "$case/win" "$case/native"
  cp "$scratch/$input" "$case/win/in.bin" && cp "$scratch/$input" "$case/native/in.bin"
  local win_status=0 native_status=0
  (cd "$case/win" && "$wine" "$exe" "$options" in.bin >../win.out 2>../win.err) || win_status=$?
  (cd "$case/native" && "$native" "$options" in.bin >../native.out 2>../native.err) ||
    native_status=$?
  if [ "$win_status" = "$native_status" ] && cmp -s "$case/win.out" "$case/native.out" &&
     cmp -s "$case/win.err" "$case/native.err" && diff -r -q "$case/win" "$case/native" >/dev/null; then
    echo "same as native: $options $input ($(stat -c %s "$case/win.out") bytes out," \
      "$(($(ls "$case/win" | wc -l) - 1)) files)"
  else
    echo "FAILED: $options $input differs from the native build" \
      "(status $win_status, native $native_status)"
    diff -r -q "$case/win" "$case/native" | head -n 5 || true
    failed=1
  fi
}
echo "== velmorat.exe against the native velmorat"
for options in -qds0 -qps0 -qdm0; do
  for input in sample.bin program.bin; do compare "$options" "$input"; done
done

# Real PE files, every mode on the default threads and on three threads a
# core, RUNS times each: every run's output the same as the native build's
# (which gives the same bytes every time), no crash. The text mode makes and
# frees a string for every piece on every worker: this is where threads'
# ends and allocation on many threads show.
runs=${WINDOWS_PE_RUNS:-10}
pe_dir=$(dirname "$(dpkg -L libwine 2>/dev/null | grep '/x86_64-windows/notepad.exe$' | head -n 1)")
[ -f "$pe_dir/notepad.exe" ] || pe_dir=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
many=$((3 * $(nproc)))
# The digest of a run's standard output, its exit status and the digest of
# its standard error, on one line.
run_digest() {  # program... (in $scratch)
  local status=0 out
  out=$(cd "$scratch" && { "$@" 2>"$scratch/run.err" || echo $? >"$scratch/run.status"; } | md5sum)
  [ -f "$scratch/run.status" ] && status=$(cat "$scratch/run.status")
  rm -f "$scratch/run.status"
  echo "${out%% *} status $status stderr $(md5sum <"$scratch/run.err" | cut -c1-32)"
}
echo "== real PE files, $runs runs each, default threads and --threads=$many"
for pe in notepad.exe comdlg32.dll; do
  if [ ! -f "$pe_dir/$pe" ]; then
    echo "FAILED: $pe_dir/$pe not found (the wine64 package brings it)"
    failed=1
    continue
  fi
  cp "$pe_dir/$pe" "$scratch/$pe"
  for mode in --text --best ""; do
    for format in -qdj0 -qdsu0; do
      for threads in "" "--threads=$many"; do
        options=$(echo $threads $mode $format)
        # shellcheck disable=SC2086  # the options are words
        expected=$(run_digest "$native" $options "$pe")
        same=0
        for ((run = 1; run <= runs; run++)); do
          # shellcheck disable=SC2086
          got=$(run_digest "$wine" "$exe" $options "$pe")
          if [ "$got" = "$expected" ]; then
            same=$((same + 1))
          else
            echo "FAILED: run $run of $options $pe: $got, native $expected"
            head -c 300 "$scratch/run.err"
            failed=1
          fi
        done
        echo "$same of $runs the same as native: $options $pe"
      done
    done
  done
done

[ -n "$wineserver" ] && "$wineserver" -k 2>/dev/null || true
end=$(date +%s.%N)
awk -v s="$start" -v r="$ready" -v e="$end" \
  'BEGIN { printf "Wine prefix ready in %.1f s, tests ran in %.1f s\n", r - s, e - r }'
[ "$failed" = 0 ] && echo "Windows tests passed" || echo "Windows tests FAILED"
exit "$failed"
