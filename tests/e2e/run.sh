#!/usr/bin/env bash
# End-to-end tests of the real program: links in BUILD_DIR (a configured build with the GTK
# shell and the tests) a copy set to the tests' own planner stub on loopback and a recording
# opener, then runs suite.py under Xvfb with a private session bus. Usage: run.sh BUILD_DIR.
# The last line is "RESULT <passed> <failed>".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=${1:?usage: run.sh BUILD_DIR}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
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

# The program's end-to-end copy differs from the program only in its build settings unit
# (the planner stub on this port, the recording opener): it links in the same build folder.
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  echo "$build_dir holds no configured build"
  echo "RESULT 0 1"
  exit 1
fi
echo "== linking the program's end-to-end copy in $build_dir/e2e"
if ! { cmake "$build_dir" -DTOLVANE_E2E_PORT="$port" >"$build_dir/e2e.configure.log" 2>&1 &&
       cmake --build "$build_dir" -j"$(nproc)" --target tolvane_e2e >"$build_dir/e2e.build.log" 2>&1; }; then
  tail -n 30 "$build_dir/e2e.configure.log" "$build_dir/e2e.build.log"
  echo "RESULT 0 1"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- /usr/bin/python3 "$here/suite.py" "$build_dir/e2e/tolvane" "$port" "$work" \
  2>&1 | tee "$work/suite.log" | grep -v '^RESULT '
line=$(grep -E '^RESULT [0-9]+ [0-9]+$' "$work/suite.log" | tail -n 1)
echo "${line:-RESULT 0 1}"
