#!/usr/bin/env bash
# The built capture page in headless Chromium with a fake bridge. Last line:
# RESULT <passed> <failed>.
set -uo pipefail
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
out=$(mktemp -d)
report=$(mktemp)
mkdir -p test-results
if ! TOLVANE_PAGE_OUT="$out" npm run --silent build -- --logLevel warn; then
  rm -rf "$out" "$report"
  echo "page build failed"
  echo "RESULT 0 1"
  exit 0
fi
TOLVANE_PAGE_DIST="$out" npx vitest run --config vitest.browser.config.ts \
  --reporter=default --reporter=json --outputFile="$report"
rc=$?
counts=$(node -e '
  try {
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log(r.numPassedTests, r.numFailedTests + (r.numTotalTests ? 0 : 1));
  } catch { console.log("0 1"); }' "$report")
rm -rf "$out" "$report"
set -- $counts
failed=$2
[ "$rc" != 0 ] && [ "$failed" = 0 ] && failed=1
echo "RESULT $1 $failed"
