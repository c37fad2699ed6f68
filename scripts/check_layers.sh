#!/usr/bin/env bash
# Fails when a file of the program includes a header of a layer it must not
# see, or an OS header outside platform/. The layers, as the build links them:
#   platform <- tables <- engine <- text <- app
#                      <- cli    <-----------
# The table generator (tables/generator/) sees tables/ and platform/; tests/ and
# bench/ stand above everything and are not checked. The build fences
# includes the same way; this check needs no build, and it also sees headers
# that no source file of their own layer includes.
#   scripts/check_layers.sh [ROOT]    (ROOT: the source tree, by default this one)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers=(platform tables engine text cli app)
declare -A may_include=(
  [platform]="platform"
  [tables]="platform tables"
  [tables/generator]="platform tables"
  [engine]="platform tables engine"
  [text]="platform tables engine text"
  [cli]="platform tables cli"
  [app]="platform tables engine text cli app"
)

layer_of() {  # path -> its layer
  case "$1" in
    tables/generator/*) echo tables/generator ;;
    *) echo "${1%%/*}" ;;
  esac
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
failed=0
report() {
  echo "$1" >&2
  failed=1
}

files=$(find "${layers[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.S' \) \
  2>/dev/null | sort)
# file:line:text of every include
includes=$(echo "$files" | xargs -r grep -n -H -E '^[[:space:]]*#[[:space:]]*include' || true)
while IFS= read -r found; do
  [ -n "$found" ] || continue
  file=${found%%:*}
  rest=${found#*:}
  where="$file:${rest%%:*}"
  line=${rest#*:}
  [[ $line =~ $include_re ]] || continue
  kind=${BASH_REMATCH[1]}
  header=${BASH_REMATCH[2]}
  layer=$(layer_of "$file")
  allowed=" ${may_include[$layer]} "
  if [ "$kind" = "<" ]; then
    # the standard library's headers have no ".h"; the compiler's vector
    # intrinsics (<immintrin.h> and the like) are no OS header either
    if [[ $header == *.h && $header != *intrin.h && $layer != platform ]]; then
      report "$where: $layer includes the OS header <$header> (only platform/ may)"
    fi
    continue
  fi
  if [[ $header == ../* || $header == */../* ]]; then
    report "$where: $layer includes \"$header\" by a relative path (name it from its layer)"
    continue
  fi
  target=${header%%/*}
  [ "$target" = "$header" ] && continue  # beside the file: its own layer
  if [[ " ${layers[*]} " == *" $target "* && $allowed != *" $target "* ]]; then
    report "$where: $layer includes $header (it may include: ${may_include[$layer]})"
  fi
done <<<"$includes"

if [ "$failed" = 0 ]; then
  echo "layers: every include points down"
fi
exit "$failed"
