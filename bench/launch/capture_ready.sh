#!/usr/bin/env bash
# Shortcut-to-ready figures of the capture window: builds the program as the end-to-end tests
# do (against the planner stub on loopback and the recording opener), then runs
# capture_ready.py under Xvfb with a private session bus and prints its table, then the same
# moments of a bare WebKitGTK window shown after each press (bare_show.py). A benchmark,
# not a test: it always exits 0. Usage: bench/launch/capture_ready.sh BUILD_DIR [PRESSES]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(mkdir -p "${1:?usage: capture_ready.sh BUILD_DIR [PRESSES]}" && cd "$1" && pwd)
presses=${2:-20}
port=${TOLVANE_BENCH_CAPTURE_PORT:-47813}
build="$out/bench-capture"
work="$out/bench-capture-work"

if ! /usr/bin/python3 -c 'import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; then
  echo "port $port is taken; set TOLVANE_BENCH_CAPTURE_PORT. No figures."
  exit 0
fi

echo "== building the program in $build"
if ! { cmake -S "$root" -B "$build" -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF \
         -DCMAKE_BUILD_TYPE=Release -DTOLVANE_PLANNER_ORIGIN="http://127.0.0.1:$port" \
         -DTOLVANE_OPENER="$root/tests/e2e/record-opener.sh" >"$out/bench-capture.log" 2>&1 &&
       cmake --build "$build" -j"$(nproc)" --target tolvane >>"$out/bench-capture.log" 2>&1; }; then
  tail -n 20 "$out/bench-capture.log"
  echo "the build failed. No figures."
  exit 0
fi

rm -rf "$work"
mkdir -p "$work"
xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  /usr/bin/python3 "$here/capture_ready.py" "$build/tolvane" "$port" "$work" "$presses" \
  2>"$work/stderr.log" | grep -v '^SpiRegistry daemon'
exit 0
