#!/usr/bin/env bash
# Fails when a conformance data copy differs from the version its BLOBS file records
# ("<git blob id> <file> <upstream path>" per line), so the record of which upstream version
# we test against stays true. The last line is "RESULT <passed> <failed>", one count per file.
set -uo pipefail
cd "$(dirname "$0")/.."
passed=0 failed=0
for record in tests/data/*/BLOBS; do
  dir=$(dirname "$record")
  while read -r id file _upstream; do
    [ -n "$id" ] || continue
    if [ ! -f "$dir/$file" ]; then
      echo "$dir/$file is missing"; failed=$((failed + 1))
    elif [ "$(git hash-object "$dir/$file")" != "$id" ]; then
      echo "$dir/$file is not the version $record records ($id); record the new one"
      failed=$((failed + 1))
    else
      passed=$((passed + 1))
    fi
  done <"$record"
done
echo "RESULT $passed $failed"
[ "$failed" = 0 ]
