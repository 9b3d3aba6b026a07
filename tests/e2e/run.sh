#!/usr/bin/env bash
# End-to-end tests of the real program: builds a copy configured against the tests' own
# planner stub on loopback and a recording opener, then runs suite.py under Xvfb with a
# private session bus. Usage: run.sh BUILD_DIR. The last line is "RESULT <passed> <failed>".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=${1:?usage: run.sh BUILD_DIR}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
e2e_build="$build_dir/e2e"
work="$build_dir/e2e-work"
port=${TOLVANE_E2E_PORT:-47811}

if /usr/bin/python3 - "$port" <<'PY'
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(0)
sys.exit(1)
PY
then
  echo "port $port is taken; set TOLVANE_E2E_PORT"
  echo "RESULT 0 1"
  exit 1
fi

echo "== building the program for the end-to-end tests in $e2e_build"
if ! { cmake -S "$root" -B "$e2e_build" -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DTOLVANE_PLANNER_ORIGIN="http://127.0.0.1:$port" \
         -DTOLVANE_OPENER="$here/record-opener.sh" >"$build_dir/e2e.configure.log" 2>&1 &&
       cmake --build "$e2e_build" -j"$(nproc)" --target tolvane >"$build_dir/e2e.build.log" 2>&1; }; then
  tail -n 30 "$build_dir/e2e.configure.log" "$build_dir/e2e.build.log"
  echo "RESULT 0 1"
  exit 1
fi

rm -rf "$work"
mkdir -p "$work"
xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- /usr/bin/python3 "$here/suite.py" "$e2e_build/tolvane" "$port" "$work" \
  2>&1 | tee "$work/suite.log" | grep -v '^RESULT '
line=$(grep -E '^RESULT [0-9]+ [0-9]+$' "$work/suite.log" | tail -n 1)
echo "${line:-RESULT 0 1}"
