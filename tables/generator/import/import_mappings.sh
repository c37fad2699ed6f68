#!/bin/sh
# Regenerates the committed mapping data under tables/generator/mappings from
# the public sources. Needs network access to the npm registry, node, python3
# and glibc iconv; the build itself needs none of them.
#
# usage: tables/generator/import/import_mappings.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
mappings="$here/../mappings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The npm package `codepage`, installed into a throw-away folder.
CODEPAGE_VERSION=1.15.0
(cd "$work" && npm install --no-save --silent "codepage@$CODEPAGE_VERSION" >/dev/null)
(cd "$work" && node "$here/dump_codepage.js" "$CODEPAGE_VERSION" > codepage.json)

# Multi-byte CJK code pages (Japanese, Chinese, Korean, Taiwan).
node "$here/double_byte.js" "$work/node_modules/codepage" "$mappings"

# Single-byte code pages (and the T.61 accent compositions).
python3 "$here/single_byte.py" "$work/codepage.json" "$mappings"

# CNS 11643 planes 1 and 2 (glibc iconv EUC-TW), the base of ISO 2022 Traditional Chinese.
python3 "$here/euc_tw.py" "$mappings"
