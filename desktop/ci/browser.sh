#!/usr/bin/env bash
# The built capture page in headless Chromium with a fake bridge. Last line:
# RESULT <passed> <failed> <skipped>.
set -uo pipefail
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
report=$(mktemp)
mkdir -p test-results
# A page the program's build already made (TOLVANE_PAGE_DIST) is tested as it is; otherwise
# the page is built here.
out=
dist=${TOLVANE_PAGE_DIST:-}
if [ -z "$dist" ] || [ ! -f "$dist/index.html" ]; then
  out=$(mktemp -d)
  dist=$out
  if ! TOLVANE_PAGE_OUT="$out" npm run --silent build -- --logLevel warn; then
    rm -rf "$out" "$report"
    echo "page build failed"
    echo "RESULT 0 1"
    exit 0
  fi
fi
TOLVANE_PAGE_DIST="$dist" npx vitest run --config vitest.browser.config.ts \
  --reporter=default --reporter=json --outputFile="$report"
rc=$?
counts=$(node -e '
  try {
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log(r.numPassedTests, r.numFailedTests + (r.numTotalTests ? 0 : 1),
                r.numPendingTests + r.numTodoTests);
  } catch { console.log("0 1 0"); }' "$report")
[ -n "$out" ] && rm -rf "$out"
rm -f "$report"
set -- $counts
failed=$2
[ "$rc" != 0 ] && [ "$failed" = 0 ] && failed=1
echo "RESULT $1 $failed $3"
