#!/usr/bin/env bash
# scripts/check_layers.sh on a made-up tree (wrong_way/) where wrong includes
# of each kind stand beside allowed ones: it fails and names every wrong one,
# and nothing else.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

status=0
reported=$("$here/../../scripts/check_layers.sh" "$here/wrong_way" 2>&1 >/dev/null) || status=$?
expected=$(cat <<'END'
cli/settings.h:3: cli includes engine/scan_engine.h (it may include: platform tables cli)
cli/settings.h:4: cli includes "../app/program.h" by a relative path (name it from its layer)
cli/settings.h:5: cli includes app/program.h (it may include: platform tables cli)
engine/file_sink.cpp:2: engine includes cli/messages.h (it may include: platform tables engine)
engine/file_sink.cpp:3: engine includes the OS header <unistd.h> (only platform/ may)
platform/posix/posix_files.cpp:3: platform includes tables/catalogue.h (it may include: platform)
tables/generator/fast_tables.cpp:3: tables/generator includes engine/run_rules.h (it may include: platform tables)
tables/table_blob.h:2: tables includes engine/trie_node.h (it may include: platform tables)
text/judge.cpp:3: text includes cli/settings.h (it may include: platform tables engine text)
text/judge.cpp:4: text includes app/program.h (it may include: platform tables engine text)
END
)

if [ "$status" != 1 ]; then
  echo "exit status $status, expected 1"
  exit 1
fi
if [ "$reported" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$reported")
  exit 1
fi
echo "wrong includes reported"
