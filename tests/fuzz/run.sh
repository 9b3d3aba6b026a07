#!/usr/bin/env bash
# Builds every tests/fuzz/*_fuzz.cpp with clang, libFuzzer, ASan and UBSan in BUILD_DIR and
# runs each for a bounded time. A fuzzer that exits 0 passes; a crash, a sanitizer report
# or a target that does not build fails. The last line is "RESULT <passed> <failed>".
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

flags="-fsanitize=fuzzer-no-link -fno-omit-frame-pointer"
cxx_flags="$flags"
if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DTOLVANE_FUZZ=ON -DTOLVANE_GTK=OFF -DTOLVANE_TESTS=ON -DTOLVANE_BENCH=OFF \
    -DTOLVANE_SANITIZE=address,undefined \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$cxx_flags" >"$build/fuzz-configure.log" 2>&1; then
  tail -20 "$build/fuzz-configure.log"
  echo "configuring the fuzz build failed: every target counts as failed"
  echo "RESULT 0 ${#names[@]}"
  exit 1
fi

build_start=$SECONDS
jobs=$(nproc 2>/dev/null || echo 2)
built=()
failed=0
for name in "${names[@]}"; do
  if cmake --build "$build" --target "$name" -j"$jobs" >"$build/fuzz-build-$name.log" 2>&1; then
    built+=("$name")
  else
    grep -m5 -E "error|Error" "$build/fuzz-build-$name.log"
    echo "FAILED $name: does not build (log: $build/fuzz-build-$name.log)"
    failed=$((failed + 1))
  fi
done

echo "building took $((SECONDS - build_start))s"

passed=0
start=$SECONDS
remaining=${#built[@]}
for name in "${built[@]}"; do
  left=$((budget - (SECONDS - start)))
  seconds=$((left / remaining))
  ((seconds > per_target_max)) && seconds=$per_target_max
  ((seconds < 5)) && seconds=5
  remaining=$((remaining - 1))

  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  seeds=()
  for dir in "$here/corpus/$name" "$here/corpus/${name%_fuzz}"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  binary="$(find "$build" -type f -name "$name" -perm -u+x | head -1)"
  if [ -z "$binary" ]; then
    echo "FAILED $name: built, but no program found"
    failed=$((failed + 1))
    continue
  fi
  log="$artifacts/run.log"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  if [ $rc -eq 0 ]; then
    echo "passed $name (${seconds}s, ${runs:-?} runs)"
    passed=$((passed + 1))
  else
    grep -m10 -E "ERROR|SUMMARY|runtime error|deadly|Test unit written" "$log"
    echo "FAILED $name: exit code $rc (log: $log)"
    failed=$((failed + 1))
  fi
done

echo "fuzzing took $((SECONDS - start))s"
echo "RESULT $passed $failed"
