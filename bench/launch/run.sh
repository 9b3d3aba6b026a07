#!/usr/bin/env bash
# Launch and memory figures of the real program, in two builds: one web process per window
# (the default) and the later window as a related view of the first (shared web process).
# Usage: bench/launch/run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(mkdir -p "${1:?usage: run.sh BUILD_DIR}" && cd "$1" && pwd)
port=${TOLVANE_BENCH_PORT:-47812}
for variant in separate shared; do
  flag=OFF; [ $variant = shared ] && flag=ON
  cmake -S "$root" -B "$out/bench-$variant" -DTOLVANE_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANE_PLANNER_ORIGIN="http://127.0.0.1:$port" -DTOLVANE_GTK_SHARED_WEB_PROCESS=$flag \
    -DTOLVANE_OPENER="$root/tests/e2e/record-opener.sh" >"$out/bench-$variant.log" 2>&1
  cmake --build "$out/bench-$variant" -j"$(nproc)" --target tolvane >>"$out/bench-$variant.log" 2>&1
  rm -rf "$out/bench-work-$variant"; mkdir -p "$out/bench-work-$variant"
  xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
    /usr/bin/python3 "$here/measure.py" "$out/bench-$variant/tolvane" "$port" \
    "$out/bench-work-$variant" "$variant" 2>/dev/null | grep '^\['
done
