#!/usr/bin/env bash
# The capture page's TypeScript type check (tsc --noEmit). Last line: RESULT <passed> <failed>.
set -uo pipefail
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
if npm run --silent typecheck; then
  echo "RESULT 1 0"
else
  echo "RESULT 0 1"
fi
