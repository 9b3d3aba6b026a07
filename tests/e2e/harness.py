"""Shared pieces of the end-to-end tests and the launch benchmarks: the planner stub server,
the program launcher and X11 helpers (xdotool, xwininfo)."""
import collections
import http.server
import json
import os
import pathlib
import subprocess
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
SOCKET_NAME = "app_tolvane_planner_si.sock"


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

    def call(self, cmd, args=None, timeout=30):
        sid = self.queue({"cmd": cmd, "args": {} if args is None else args})
        r = self.wait_for(lambda r: r["kind"] == "result" and r["data"]["id"] == sid, timeout)
        return r["data"] if r else None

    def script(self, body, timeout=60):
        """Runs body as an async function in the planner page; the report's data."""
        sid = self.queue({"action": "script", "script": body})
        # The page also reports "script" with no id when its own first script runs.
        r = self.wait_for(lambda r: r["kind"] == "script" and r["data"].get("id") == sid, timeout)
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
    """HOME, XDG_DATA_HOME and an owner-only XDG_RUNTIME_DIR (where the single-instance socket
    lives) inside a fresh folder, the opener log beside them. Runs of other work folders,
    and other users, never meet this run's socket."""
    root = pathlib.Path(root)
    (root / "home").mkdir(parents=True, exist_ok=True)
    (root / "data").mkdir(parents=True, exist_ok=True)
    runtime = root / "run"
    if len(str(runtime / SOCKET_NAME)) >= 108:  # beyond what a Unix socket address holds
        runtime = pathlib.Path(tempfile.mkdtemp(prefix="tolvane-run-"))
    runtime.mkdir(mode=0o700, exist_ok=True)
    os.chmod(runtime, 0o700)
    env = dict(os.environ)
    env.update(HOME=str(root / "home"), XDG_DATA_HOME=str(root / "data"),
               XDG_CACHE_HOME=str(root / "cache"), XDG_CONFIG_HOME=str(root / "config"),
               XDG_RUNTIME_DIR=str(runtime), TOLVANE_E2E_OPENER_LOG=str(root / "opener.log"))
    return env


def socket_path(env):
    """The single-instance socket of the program started with `env`."""
    return os.path.join(env["XDG_RUNTIME_DIR"], SOCKET_NAME)


def launch(binary, env, args=(), log=None):
    out = open(log, "w") if log else subprocess.DEVNULL
    return subprocess.Popen([binary, *args], env=env, stdout=out, stderr=subprocess.STDOUT)


def stop(proc, timeout=10):
    """Terminates a process started here, killing it when it does not end in time."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()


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


def set_autorepeat(on):
    """Turns the X server's key repeat on or off, so that a key held down in a test gives
    exactly one press."""
    import ctypes

    class KeyboardControl(ctypes.Structure):
        _fields_ = [(name, ctypes.c_int) for name in (
            "key_click_percent", "bell_percent", "bell_pitch", "bell_duration", "led",
            "led_mode", "key", "auto_repeat_mode")]
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XChangeKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        return False
    control = KeyboardControl(auto_repeat_mode=1 if on else 0)  # AutoRepeatModeOn / Off
    x.XChangeKeyboardControl(dpy, 1 << 7, ctypes.byref(control))  # KBAutoRepeatMode
    x.XCloseDisplay(dpy)  # flushes the request
    return True


def wait_until(pred, timeout, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(step)
    return pred()


def paste(text):
    """Puts text on the clipboard (xclip serves it until another owner takes it) and pastes it
    into the focused box with Ctrl+V."""
    subprocess.run(["xclip", "-selection", "clipboard", "-in"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=20)
    sh("xdotool", "key", "ctrl+v")


def type_checked(read, text, timeout=20):
    """Types text into the focused box, read() giving what the box holds: ASCII runs through
    xdotool, each run outside ASCII pasted (xdotool types those by remapping a spare key for a
    moment, and a loaded machine loses characters that way), each run once the box holds the
    ones before it. True when the box ends up holding text."""
    done = 0
    while done < len(text):
        end = done + 1
        while end < len(text) and text[end].isascii() == text[done].isascii():
            end += 1
        if text[done].isascii():
            sh("xdotool", "type", "--delay", "40", text[done:end])
        else:
            paste(text[done:end])
        if not wait_until(lambda: read() == text[:end], timeout):
            return False
        done = end
    return True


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



def capture_geometry(title="Quick capture"):
    """(x, y, w, h) of the shown capture window, or None while none is shown."""
    ids = [w for w in windows_named(title) if is_viewable(w)]
    return geometry(ids[0]) if ids else None


def capture_sized_to_card(quiet, timeout):
    """The capture window's geometry once the page has sized it to its card (480 wide; it
    opens wider) and it has then held for `quiet` seconds: the card can still change height
    at first."""
    kept, since = capture_geometry(), time.monotonic()
    end = since + timeout
    while time.monotonic() < end:
        time.sleep(0.1)
        now = capture_geometry()
        if now != kept:
            kept, since = now, time.monotonic()
        elif kept and kept[2] == 480 and time.monotonic() - since >= quiet:
            break
    return kept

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


# ---- the capture page seen through the accessibility bus -----------------------------------
# WebKit publishes each page's tree on the session's accessibility bus; reading it shows what
# the user sees (labels in the page's language, focus, text, disabled buttons) without any
# test hook in the page.

def _atspi():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def _children(node):
    try:
        return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c]
    except Exception:  # a node that went away while we walked
        return []


def _walk(node, depth=0):
    yield node
    if depth < 40:
        for c in _children(node):
            yield from _walk(c, depth + 1)


def _text(node):
    Atspi = _atspi()
    try:
        return Atspi.Text.get_text(node, 0, -1)
    except Exception:
        return None


class PageNode:
    """One accessible element, flattened to what the tests compare."""

    def __init__(self, node):
        Atspi = _atspi()
        self.role = node.get_role_name()
        self.name = node.get_name() or ""
        states = node.get_state_set()
        self.focused = states.contains(Atspi.StateType.FOCUSED)
        self.sensitive = states.contains(Atspi.StateType.SENSITIVE)
        self.showing = states.contains(Atspi.StateType.SHOWING)
        self.selected = states.contains(Atspi.StateType.SELECTED)
        self.text = _text(node)

    def __repr__(self):
        flags = "".join(f for f, on in (("F", self.focused), ("S", self.sensitive)) if on)
        return f"{self.role}:{self.name!r}:{flags}:{self.text!r}"


def page_nodes(frame_name):
    """The elements of the web page shown in the program's window whose title contains
    frame_name, or [] when the page is not on the bus (yet)."""
    Atspi = _atspi()
    try:
        desktop = Atspi.get_desktop(0)
        for app in _children(desktop):
            for frame in _children(app):
                if frame_name not in (frame.get_name() or ""):
                    continue
                for node in _walk(frame):
                    if node.get_role() == Atspi.Role.DOCUMENT_WEB:
                        return [PageNode(n) for n in _walk(node)]
    except Exception:
        pass
    return []


def wait_page(frame_name, pred, timeout):
    """Polls the page's elements until pred(nodes) holds; returns the last nodes seen."""
    end = time.monotonic() + timeout
    nodes = page_nodes(frame_name)
    while not pred(nodes) and time.monotonic() < end:
        time.sleep(0.2)
        nodes = page_nodes(frame_name)
    return nodes


def focus_of(nodes):
    """What tells the focused element from its neighbours, or None when none has the focus.
    The document can hold the focus state too: the element is the last focused node, as the
    walk comes to a node's children after the node."""
    f = next((n for n in reversed(nodes) if n.focused), None)
    return (f.role, f.name, f.text) if f else None


def press_moving_focus(frame_name, *keys, timeout=20):
    """Presses each key, the next one once the focus has left where it was: each key (a Tab,
    an Enter that opens or closes a popover) moves the focus, and the next belongs where the
    focus went."""
    moved = True
    for key in keys:
        before = focus_of(page_nodes(frame_name))
        sh("xdotool", "key", key)
        if focus_of(wait_page(frame_name, lambda ns: focus_of(ns) != before, timeout)) == before:
            print(f"# the focus stayed on {before} after {key}", flush=True)
            moved = False
    return moved


def menu_items(text):
    """The states of the shown menu items labelled text, in every program on the bus: the
    tray's menu is a popup of its own, beside the program's windows."""
    Atspi = _atspi()
    found = []
    try:
        for app in _children(Atspi.get_desktop(0)):
            for top in _children(app):
                if top.get_role() == Atspi.Role.FRAME:
                    continue
                for node in _walk(top):
                    if node.get_role() == Atspi.Role.MENU_ITEM and node.get_name() == text:
                        states = node.get_state_set()
                        if states.contains(Atspi.StateType.SHOWING):
                            found.append(PageNode(node))
    except Exception:
        pass
    return found


def local_storage(data_home, prgname="tolvane"):
    """WebKit's on-disk local storage: {file name: {key: value}} for every origin's file."""
    import sqlite3
    out = {}
    folder = pathlib.Path(data_home) / prgname / "localstorage"
    for f in sorted(folder.glob("*.localstorage")):
        try:
            con = sqlite3.connect(f"file:{f}?mode=ro", uri=True)
            rows = con.execute("SELECT key, value FROM ItemTable").fetchall()
            con.close()
        except sqlite3.Error:
            continue
        items = {}
        for k, v in rows:
            items[k] = bytes(v).decode("utf-16-le", "replace") if isinstance(v, (bytes, memoryview)) else v
        out[f.name] = items
    return out
