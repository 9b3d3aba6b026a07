#!/usr/bin/env bash
# This program against the bare WebKitGTK baseline (../shared/baseline, or $TOLVANE_BASELINE):
# builds both in Release, runs them alternately in one Xvfb session (compare.py), then the
# capture shortcut benchmark with a bare WebKitGTK window shown from hidden after each press
# (capture_ready.py with bare_show.py's windows),
# the first opening and first popover after a launch beside a bare window's first show and
# first grow (first_open.py), the recognition benchmark in Chromium and the store benchmark,
# with the memory of the same program built with the bare windows' sizes,
# and prints one table with the machine's load. A benchmark, not
# a test: it always exits 0. Each run has its own runtime folder, so an instance of the
# program running elsewhere does not take its launches. Usage: bench/launch/compare.sh BUILD_DIR [RUNS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(mkdir -p "${1:?usage: compare.sh BUILD_DIR [RUNS]}" && cd "$1" && pwd)
runs=${2:-5}
port=${TOLVANE_BENCH_COMPARE_PORT:-47814}
baseline_src=${TOLVANE_BASELINE:-$root/../shared/baseline}
build="$out/bench-compare"
baseline="$out/bench-baseline"
work="$out/bench-compare-work"

echo "== building this program in $build and the baseline in $baseline"
if ! { cmake -S "$root" -B "$build" -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=ON \
         -DCMAKE_BUILD_TYPE=Release -DTOLVANE_PLANNER_ORIGIN="http://127.0.0.1:$port" \
         -DTOLVANE_OPENER="$root/tests/e2e/record-opener.sh" >"$out/bench-compare.log" 2>&1 &&
       cmake --build "$build" -j"$(nproc)" --target tolvane tolvane_bench \
         >>"$out/bench-compare.log" 2>&1 &&
       cmake -S "$baseline_src" -B "$baseline" -DCMAKE_BUILD_TYPE=Release \
         >>"$out/bench-compare.log" 2>&1 &&
       cmake --build "$baseline" -j"$(nproc)" >>"$out/bench-compare.log" 2>&1; }; then
  tail -n 20 "$out/bench-compare.log"
  echo "a build failed (the baseline needs libkeybinder-3.0-dev, libayatana-appindicator3-dev and libnotify-dev). No figures."
  exit 0
fi

# The same program with the bare windows' sizes in place of the specified ones (planner 1180×800
# against 760×560, capture 528×300 against 420×300), built from a copy of the tree: the windows'
# pixels are held in the web process and the program, so this build's memory compares like
# with like. Without it (the sizes not found where they are set) the row is left out.
same_src="$out/bench-compare-same-size-src"
same="$out/bench-compare-same-size"
same_program=
rm -rf "$same_src"
mkdir -p "$same_src"
# The sources only (what git tracks or would), not build folders, which BUILD_DIR may be among.
git -C "$root" ls-files -z --cached --others --exclude-standard |
  tar -C "$root" --null -T - -cf - | tar -C "$same_src" -xf -
ln -s "$root/desktop/node_modules" "$same_src/desktop/node_modules"
config="$same_src/src/config/built_in_config.cpp"
sed -i -e 's/w\.width = 1180;/w.width = 760;/' -e 's/w\.height = 800;/w.height = 560;/' \
  -e 's/w\.width = 528;/w.width = 420;/' "$config"
if grep -q 'w.width = 760;' "$config" && grep -q 'w.height = 560;' "$config" && grep -q 'w.width = 420;' "$config" &&
   cmake -S "$same_src" -B "$same" -DTOLVANE_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
     -DTOLVANE_PLANNER_ORIGIN="http://127.0.0.1:$port" -DTOLVANE_OPENER="$root/tests/e2e/record-opener.sh" \
     >>"$out/bench-compare.log" 2>&1 &&
   cmake --build "$same" -j"$(nproc)" --target tolvane >>"$out/bench-compare.log" 2>&1; then
  same_program="$same/tolvane"
else
  echo "the build with the bare windows' sizes failed or found no sizes: its row is left out"
fi

rm -rf "$work"
mkdir -p "$work"
echo "load before: $(uptime)"
TOLVANE_BENCH_SAME_SIZE=$same_program xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
  /usr/bin/python3 "$1/compare.py" "$2/tolvane" "$3/spike" "$4" "$5" "$6"
  mkdir -p "$5/capture"
  /usr/bin/python3 "$1/capture_ready.py" "$2/tolvane" "$4" "$5/capture" 10 >"$5/capture.out" 2>/dev/null
  ours=$(awk "/^READY/ { print \$6, \$7 }" "$5/capture.out")
  bare=$(awk "/^form drawn, first box/ { print \$(NF-3), \$(NF-2) }" "$5/capture.out")
  echo "$ours $bare" | awk "NF == 4 { printf \"| warm opening: capture shortcut → form drawn (READY, 10 presses), ms | median %s, p90 %s | bare window shown from hidden → drawn: median %s, p90 %s | %.2f× (goal ≤ 1.1×) |\n\", \$1, \$2, \$3, \$4, \$1 / \$3 }
                            NF != 4 { print \"| warm opening: capture shortcut → form drawn | no figure | | |\" }"
  asking=$(awk "/^asking first:/ { print \$(NF-3), \$(NF-2) }" "$5/capture.out")
  echo "$ours $asking" | awk "NF == 4 { printf \"| warm opening beside a bare window that reads two answers from its program before its focus, as the capture page does | median %s | bare asking: median %s, p90 %s | %.2f× |\n\", \$1, \$3, \$4, \$1 / \$3 }"
  /usr/bin/python3 "$1/first_open.py" "$2/tolvane" "$4" "$5/first" "$6" 5 2>/dev/null | grep "^[|#]"
' compare "$here" "$build" "$baseline" "$port" "$work" "$runs" 2>"$work/stderr.log" |
  grep --line-buffered -v "^SpiRegistry daemon"

# The store row: the enqueue into 999 and the raw save of the bytes it wrote, timed in pairs
# so both meet the same disk load (its flushes' wait drifts within minutes); medians of each
# repetition's pairs, then the median of five repetitions.
"$build/bench/tolvane_bench" --benchmark_filter='EnqueueAgainstRawSave' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[2] != "") v[kv[1]] = kv[2] } }
       END { if (v["raw_ms"] > 0) printf "| enqueue_capture into 999 with the full flush, ms | %.2f | raw save %.2f | %.2f× (goal ≤ 1.3×) |\n", v["enqueue_ms"], v["raw_ms"], v["ratio"] }'
# Recognition in the page's engine; the page is built by the script itself.
node "$root/bench/recognition/run.mjs" 2>/dev/null | grep '^|'
echo "load after: $(uptime)"
exit 0
