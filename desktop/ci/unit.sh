#!/usr/bin/env bash
# The capture page's unit tests (Vitest). Last line: RESULT <passed> <failed> <skipped>.
set -uo pipefail
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
report=$(mktemp)
npx vitest run --reporter=default --reporter=json --outputFile="$report"
rc=$?
counts=$(node -e '
  try {
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log(r.numPassedTests, r.numFailedTests + (r.numTotalTests ? 0 : 1),
                r.numPendingTests + r.numTodoTests);
  } catch { console.log("0 1 0"); }' "$report")
rm -f "$report"
set -- $counts
failed=$2
[ "$rc" != 0 ] && [ "$failed" = 0 ] && failed=1
echo "RESULT $1 $failed $3"
