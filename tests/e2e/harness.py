"""Shared pieces of the end-to-end tests and the launch benchmarks: the planner stub server,
the program launcher and X11 helpers (xdotool, xwininfo)."""
import collections
import http.server
import json
import os
import pathlib
import subprocess
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
SOCKET = "/tmp/app_tolvane_planner_si.sock"


class Planner(http.server.ThreadingHTTPServer):
    """Serves the planner page at /app, hands it queued steps at /next, collects its reports."""

    daemon_threads = True

    def __init__(self, port):
        super().__init__(("127.0.0.1", port), PlannerHandler)
        self.page = (HERE / "planner.html").read_bytes()
        self.steps = collections.deque()
        self.reports = []
        self.hits = []
        self.cond = threading.Condition()
        self.next_id = 1
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def add_report(self, report):
        with self.cond:
            report["t"] = time.monotonic()
            self.reports.append(report)
            self.cond.notify_all()

    def wait_for(self, pred, timeout):
        end = time.monotonic() + timeout
        with self.cond:
            while True:
                for r in self.reports:
                    if pred(r):
                        return r
                left = end - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)

    def queue(self, step):
        with self.cond:
            step = dict(step, id=self.next_id)
            self.next_id += 1
            self.steps.append(step)
        return step["id"]

    def call(self, cmd, args=None, timeout=10):
        sid = self.queue({"cmd": cmd, "args": {} if args is None else args})
        r = self.wait_for(lambda r: r["kind"] == "result" and r["data"]["id"] == sid, timeout)
        return r["data"] if r else None

    def reset(self):
        with self.cond:
            self.reports.clear()
            self.steps.clear()


class PlannerHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, code, body=b"", ctype="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.server.hits.append(self.path)
        if self.path.split("?")[0] == "/app":
            self.send(200, self.server.page, "text/html; charset=utf-8")
        elif self.path == "/next":
            with self.server.cond:
                step = self.server.steps.popleft() if self.server.steps else None
            if step is None:
                self.send(204)
            else:
                self.send(200, json.dumps(step).encode(), "application/json")
        else:
            self.send(404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        if self.path == "/report":
            try:
                self.server.add_report(json.loads(body))
            except ValueError:
                pass
        self.send(204)


def make_env(root):
    """HOME and XDG_DATA_HOME inside a fresh folder, the opener log beside them."""
    root = pathlib.Path(root)
    (root / "home").mkdir(parents=True, exist_ok=True)
    (root / "data").mkdir(parents=True, exist_ok=True)
    env = dict(os.environ)
    env.update(HOME=str(root / "home"), XDG_DATA_HOME=str(root / "data"),
               XDG_CACHE_HOME=str(root / "cache"), XDG_CONFIG_HOME=str(root / "config"),
               TOLVANE_E2E_OPENER_LOG=str(root / "opener.log"))
    return env


def launch(binary, env, args=(), log=None):
    out = open(log, "w") if log else subprocess.DEVNULL
    return subprocess.Popen([binary, *args], env=env, stdout=out, stderr=subprocess.STDOUT)


def sh(*cmd, timeout=10):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout).stdout
    except (subprocess.TimeoutExpired, FileNotFoundError):
        return ""


def windows_named(regex):
    return [w for w in sh("xdotool", "search", "--name", regex).split() if w]


def is_viewable(wid):
    return "IsViewable" in sh("xwininfo", "-id", wid)


def viewable_named(regex):
    return any(is_viewable(w) for w in windows_named(regex))


def wait_until(pred, timeout, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(step)
    return pred()


def geometry(wid):
    """(x, y, w, h) of a window in root coordinates."""
    info = sh("xwininfo", "-id", wid)
    vals = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                vals[key] = int(line.split(":")[1])
    if len(vals) < 4:
        return None
    return (vals["Absolute upper-left X"], vals["Absolute upper-left Y"], vals["Width"],
            vals["Height"])


def pss_kib(pids):
    """Sum of PSS and of RSS (KiB) over the processes, from /proc/<pid>/smaps_rollup."""
    pss = rss = 0
    for pid in pids:
        try:
            for line in open(f"/proc/{pid}/smaps_rollup"):
                if line.startswith("Pss:"):
                    pss += int(line.split()[1])
                elif line.startswith("Rss:"):
                    rss += int(line.split()[1])
        except OSError:
            pass
    return pss, rss


def descendants(pid):
    out = []
    todo = [pid]
    while todo:
        p = todo.pop()
        try:
            kids = open(f"/proc/{p}/task/{p}/children").read().split()
        except OSError:
            kids = []
        for k in kids:
            out.append(int(k))
            todo.append(int(k))
    return out
