#!/usr/bin/env bash
# Builds every tests/fuzz/*_fuzz.cpp with clang, libFuzzer, ASan and UBSan in BUILD_DIR and
# runs each for a bounded time, as many at once as there are cores. A fuzzer that exits 0
# passes; a crash, a sanitizer report or a target that does not build fails. The last line is "RESULT <passed> <failed>".
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  echo "RESULT 0 1"
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
budget=${FUZZ_BUDGET_SECONDS:-140}  # for all the fuzzing together, the build not counted
per_target_max=${FUZZ_SECONDS:-20}

mapfile -t names < <(cd "$here" && ls -1 *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//' | sort)
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz targets in $here"
  echo "RESULT 0 0"
  exit 0
fi

# A build folder ./test already configured for the fuzzers (its clang ASan+UBSan build) is
# used as it is; any other is configured here.
if ! grep -qs '^TOLVANE_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  flags="-fsanitize=fuzzer-no-link -fno-omit-frame-pointer"
  if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz \
      -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
      -DTOLVANE_FUZZ=ON -DTOLVANE_GTK=OFF -DTOLVANE_TESTS=ON -DTOLVANE_BENCH=OFF \
      -DTOLVANE_SANITIZE=address,undefined \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$build/fuzz-configure.log" 2>&1; then
    tail -20 "$build/fuzz-configure.log"
    echo "configuring the fuzz build failed: every target counts as failed"
    echo "RESULT 0 ${#names[@]}"
    exit 1
  fi
fi

build_start=$SECONDS
jobs=$(nproc 2>/dev/null || echo 2)
built=()
failed=0
if cmake --build "$build" --target "${names[@]}" -j"$jobs" >"$build/fuzz-build.log" 2>&1; then
  built=("${names[@]}")
else
  # Tells the targets that build from those that do not.
  for name in "${names[@]}"; do
    if cmake --build "$build" --target "$name" -j"$jobs" >"$build/fuzz-build-$name.log" 2>&1; then
      built+=("$name")
    else
      grep -m5 -E "error|Error" "$build/fuzz-build-$name.log"
      echo "FAILED $name: does not build (log: $build/fuzz-build-$name.log)"
      failed=$((failed + 1))
    fi
  done
fi

echo "building took $((SECONDS - build_start))s"

# One fuzzer per core at a time, each for the same time as when they ran one after another.
fuzz_one() {  # name seconds; exit 0 when it passed
  local name=$1 seconds=$2
  local work="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  local seeds=() dir
  for dir in "$here/corpus/$name" "$here/corpus/${name%_fuzz}"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  # The URL parser starts from every input of the URL conformance data.
  if [ "$name" = url_fuzz ]; then
    local wpt="$build/fuzz-seeds/$name"
    /usr/bin/python3 - "$root/tests/data/wpt" "$wpt" <<'PY' && seeds+=("$wpt")
import hashlib, json, pathlib, sys
data, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)
for name in ("urltestdata.json", "toascii.json"):
    for case in json.loads((data / name).read_text(encoding="utf-8")):
        if isinstance(case, dict) and isinstance(case.get("input"), str):
            text = case["input"].encode("utf-8", "surrogatepass")
            (out / hashlib.sha1(text).hexdigest()).write_bytes(text)
PY
  fi
  local binary
  binary="$(find "$build" -type f -name "$name" -perm -u+x | head -1)"
  if [ -z "$binary" ]; then
    echo "FAILED $name: built, but no program found"
    return 1
  fi
  local log="$artifacts/run.log"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" "${seeds[@]}" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  if [ $rc -eq 0 ]; then
    echo "passed $name (${seconds}s, ${runs:-?} runs)"
    return 0
  fi
  grep -m10 -E "ERROR|SUMMARY|runtime error|deadly|Test unit written" "$log"
  echo "FAILED $name: exit code $rc (log: $log)"
  return 1
}

passed=0
start=$SECONDS
seconds=$((budget / (${#built[@]} > 0 ? ${#built[@]} : 1)))
((seconds > per_target_max)) && seconds=$per_target_max
((seconds < 5)) && seconds=5
declare -A pids=()
for name in "${built[@]}"; do
  while ((${#pids[@]} >= jobs)); do
    wait -n -p done_pid
    rc=$?
    if [ "$rc" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    unset "pids[$done_pid]"
  done
  fuzz_one "$name" "$seconds" &
  pids[$!]=$name
done
for pid in "${!pids[@]}"; do
  if wait "$pid"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done

echo "fuzzing took $((SECONDS - start))s"
echo "RESULT $passed $failed"
