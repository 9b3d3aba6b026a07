#!/usr/bin/env bash
# Fails when a C++ file in git differs from what clang-format (the repo's .clang-format)
# makes of it; names each such file. Fix with: clang-format -i FILE. The last line is
# "RESULT <passed> <failed>", one count per file.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing (tools/install-deps.sh installs it)"
  echo "RESULT 0 1"
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
# One run over every file; each difference is reported as "<file>:<line>:<col>: error: ...".
mapfile -t differ < <(clang-format --dry-run --Werror "${files[@]}" 2>&1 |
                      grep -oE '^[^: ]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u)
for f in "${differ[@]}"; do echo "$f differs from clang-format (clang-format -i $f)"; done
failed=${#differ[@]}
echo "RESULT $((${#files[@]} - failed)) $failed"
[ "$failed" = 0 ]
