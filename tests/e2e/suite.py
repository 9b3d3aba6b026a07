#!/usr/bin/python3
"""End-to-end tests of the real program, run by run.sh inside Xvfb and a private session bus.
Usage: suite.py BINARY PORT WORKDIR. Prints one line per check and, last, RESULT <p> <f>."""
import json
import os
import pathlib
import signal
import subprocess
import sys
import time
import traceback
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

import bar_road
import first_opening_road
import harness as h
import shortcut_road
import window_size_road

BINARY, PORT, WORK = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
CODE = "Ab3_-Zk9" * 5 + "xyz"  # 43 token characters
CODE_AFTER = "Qw7-_Rt2" * 5 + "abc"  # another one, sent after a link that must be dropped
passed = failed = 0
HELPERS = []


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok - {name}", flush=True)
    else:
        failed += 1
        print(f"not ok - {name}" + (f": {detail}" if detail else ""), flush=True)
    return ok


def background(*cmd, log=None):
    out = open(log, "w") if log else subprocess.DEVNULL
    return subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT)


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()


def store_dir(env):
    return pathlib.Path(env["XDG_DATA_HOME"]) / "app.tolvane.planner"


def read_opener(env):
    try:
        return pathlib.Path(env["TOLVANE_E2E_OPENER_LOG"]).read_text().splitlines()
    except OSError:
        return []


# ---- a damaged store file ends start-up with the exact message and SIGABRT ------------------
def test_damaged_store():
    env = h.make_env(WORK / "damaged")
    store_dir(env).mkdir(parents=True, exist_ok=True)
    (store_dir(env) / "quick-capture.json").write_text('{"captures": [')
    log = WORK / "damaged.log"
    proc = h.launch(BINARY, env, log=log)
    try:
        rc = proc.wait(90)
    except subprocess.TimeoutExpired:
        proc.kill()
        rc = None
    text = log.read_text(errors="replace")
    want = "Failed to setup app: error encountered during setup hook: capture_store_invalid"
    check("damaged store: exact failure message", want in text, text[-300:])
    check("damaged store: abnormal end by SIGABRT", rc == -signal.SIGABRT, f"rc={rc}")
    check("damaged store: file left as it was",
          (store_dir(env) / "quick-capture.json").read_text() == '{"captures": [')


# ---- launches released at the same instant: exactly one runs, the others hand over -----------
RELEASE = "import os, sys; os.read(0, 1); os.execv(sys.argv[1], sys.argv[1:])"
READ_SYSCALL = {"x86_64": "0", "aarch64": "63"}.get(os.uname().machine, "0")


def maps(pid):
    try:
        return pathlib.Path(f"/proc/{pid}/maps").read_text()
    except OSError:
        return ""


def blocked_at_gate(pid):
    """True while the launcher sits in its read of the gate (standard input)."""
    try:
        fields = pathlib.Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return False
    return fields[:2] == [READ_SYSCALL, "0x0"]


def test_launches_together(planner, launches=5, rounds=3):
    env = h.make_env(WORK / "together")
    for n in range(rounds):
        planner.reset()
        gate_r, gate_w = os.pipe()
        procs = [subprocess.Popen(["/usr/bin/python3", "-c", RELEASE, BINARY], env=env,
                                  stdin=gate_r, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL) for _ in range(launches)]
        os.close(gate_r)
        gated = h.wait_until(lambda: all(blocked_at_gate(p.pid) for p in procs), 60)
        os.write(gate_w, b"x" * launches)  # one byte each: all released together
        os.close(gate_w)
        h.wait_until(lambda: sum(p.poll() is not None for p in procs) >= launches - 1, 60)
        # The one left has come up when its planner page listens: it runs, it has not
        # merely yet to fail.
        wait_loaded(planner)
        running = [p for p in procs if p.poll() is None]
        codes = sorted(p.poll() for p in procs if p.poll() is not None)
        check(f"launches together, round {n + 1}: one runs, the others hand over and exit 0",
              len(running) == 1 and codes == [0] * (launches - 1),
              f"exit codes {codes}" + ("" if gated else ", not every launcher reached the gate"))
        if len(running) == 1:
            later = subprocess.run([BINARY], env=env, timeout=20)
            check(f"launches together, round {n + 1}: a later launch hands over too",
                  later.returncode == 0 and running[0].poll() is None, f"rc={later.returncode}")
        for p in procs:
            if p.poll() is None:
                p.kill()  # leaves a stale socket file for the next round to replace
                p.wait(30)


def wait_loaded(planner, timeout=90):
    return planner.wait_for(lambda r: r["kind"] == "listening", timeout)


def main_road(planner, env):
    planner.reset()
    t0 = time.monotonic()
    proc = h.launch(BINARY, env, log=WORK / "main.log")
    loaded = wait_loaded(planner)
    if not check("starts and the planner page listens through the bridge", loaded is not None,
                 (WORK / "main.log").read_text(errors="replace")[-500:]):
        stop(proc)
        return None
    print(f"# launch to planner page listening: {(loaded['t'] - t0) * 1000:.0f} ms")
    first = planner.wait_for(lambda r: r["kind"] == "loaded", 10)
    check("planner page has its window label", first and first["data"].get("label") == "main",
          str(first))
    check("socket file exists while running, owner-only",
          os.path.exists(h.socket_path(env)) and
          (os.stat(h.socket_path(env)).st_mode & 0o777) == 0o600)
    check("capture window exists hidden at start", not h.viewable_named("Quick capture"))
    check("the web process runs the program's own module (it gives back the heap its loads free)",
          any("/web-process/libtolvane_web_process.so" in maps(p) for p in h.descendants(proc.pid)))

    now = int(time.time() * 1000)
    account = {"id": "u1", "name": "Test User", "locale": "de", "timezone": "Europe/Berlin",
               "expiresAt": now + 3 * 86400000, "lists": []}
    r = planner.call("set_capture_account", {"account": account})
    check("set_capture_account answers null", r and r["ok"] and r["value"] is None, str(r))
    try:
        saved = json.loads((store_dir(env) / "quick-capture.json").read_text())
    except (OSError, ValueError):
        saved = {}
    check("quick-capture.json holds the account",
          (saved.get("account") or {}).get("id") == "u1", str(saved))
    r = planner.call("capture_shortcut")
    check("capture_shortcut answers the registered default",
          r and r["ok"] and r["value"] == {"available": True, "shortcut": "Control+Shift+A"},
          str(r))
    r = planner.call("plugin:notification|notify", {"options": {"title": "x"}})
    check("a command no page is granted is refused by the access table",
          r and not r["ok"] and "not allowed by ACL" in r["error"], str(r))

    # The system-wide shortcut brings up the capture window.
    h.sh("xdotool", "key", "ctrl+shift+a")
    check("Ctrl+Shift+A shows the capture window",
          h.wait_until(lambda: h.viewable_named("Quick capture"), 20))
    # The screenshot shows the form once the page has drawn it and focused its title.
    h.wait_page(CAPTURE, lambda ns: bool(title_box(ns) and title_box(ns).focused), 30)
    shot = WORK / "capture-over-planner.png"
    h.sh("import", "-window", "root", str(shot), timeout=20)
    print(f"# screenshot: {shot}")

    # Navigation to another origin is cancelled silently.
    other = f"http://localhost:{PORT}/elsewhere"
    sid = planner.queue({"action": "navigate", "url": other})
    r = planner.wait_for(lambda r: r["kind"] == "still-here" and r["data"]["id"] == sid, 30)
    check("navigation to another origin is cancelled",
          r is not None and "/elsewhere" not in planner.hits, str(r))

    # Billing and sign-in reach the system opener.
    r = planner.call("open_billing", {"url": "https://CHECKOUT.billing.example:443/pay?x=1"})
    check("open_billing answers null", r and r["ok"], str(r))
    challenge = "c" * 43
    r = planner.call("start_desktop_auth", {"provider": "google", "challenge": challenge})
    check("start_desktop_auth answers null", r and r["ok"], str(r))
    h.wait_until(lambda: len(read_opener(env)) >= 2, 20)
    opened = read_opener(env)
    check("open_billing opened the normalised URL",
          "https://checkout.billing.example/pay?x=1" in opened, str(opened))
    want = f"http://127.0.0.1:{PORT}/api/desktop-auth/start?provider=google&challenge={challenge}"
    check("start_desktop_auth opened the sign-in start page", want in opened, str(opened))
    r = planner.call("open_billing", {"url": "https://evil.example/pay"})
    check("open_billing refuses another host", r and not r["ok"] and
          r["error"] == "billing_url_invalid", str(r))

    # Ctrl+W hides the planner window; a second launch shows it again and exits 0 at once.
    planner_ids = h.windows_named("^Tolvane$")
    main_id = next((w for w in planner_ids if h.is_viewable(w)), None)
    if main_id:
        h.sh("xdotool", "windowfocus", "--sync", main_id)
        h.wait_until(lambda: h.sh("xdotool", "getwindowfocus").strip() == main_id, 20)
        focused = h.sh("xdotool", "getwindowfocus").strip()
        h.sh("xdotool", "key", "ctrl+w")
    check("Ctrl+W hides the planner window", main_id is not None and
          h.wait_until(lambda: not h.viewable_named("^Tolvane$"), 20),
          f"planner={main_id} focused={focused if main_id else None}")
    t = time.monotonic()
    second = subprocess.run([BINARY], env=env, capture_output=True, timeout=20)
    ms = (time.monotonic() - t) * 1000
    check("second launch exits 0", second.returncode == 0, f"rc={second.returncode}")
    print(f"# second launch hand-over: {ms:.1f} ms (its target is checked in bench/launch)")
    check("second launch shows the planner window",
          h.wait_until(lambda: h.viewable_named("^Tolvane$"), 20))
    check("the first instance still runs", proc.poll() is None)

    # A second launch with the sign-in link delivers the code to the planner page.
    second = subprocess.run([BINARY, f"tolvane://auth?code={CODE}"], env=env, timeout=20)
    r = planner.wait_for(lambda r: r["kind"] == "desktop-auth-code", 30)
    check("tolvane://auth link reaches the planner page as desktop-auth-code",
          second.returncode == 0 and r is not None and r["data"] == CODE, str(r))
    codes = [x["data"] for x in planner.reports if x["kind"] == "desktop-auth-code"]
    subprocess.run([BINARY, "tolvane://auth?code=short"], env=env, timeout=20)
    # Hand-overs reach the page in the order they were made: once a valid code sent after
    # the invalid one has arrived, the invalid one would have too.
    subprocess.run([BINARY, f"tolvane://auth?code={CODE_AFTER}"], env=env, timeout=20)
    planner.wait_for(lambda r: r["kind"] == "desktop-auth-code" and r["data"] == CODE_AFTER, 30)
    later = [x["data"] for x in planner.reports if x["kind"] == "desktop-auth-code"]
    check("an invalid code is dropped", later == codes + [CODE_AFTER], str(later))

    # A due reminder reaches the notification service.
    now = int(time.time() * 1000)
    r1 = planner.call("set_native_reminder_enabled", {"userId": "u1", "enabled": True})
    r2 = planner.call("sync_native_reminders", {
        "userId": "u1", "expiresAt": now + 3600000, "locale": "de",
        "jobs": [{"id": "r1", "at": now - 1000, "fingerprint": "fp1"}]})
    check("reminder commands answer null", r1 and r1["ok"] and r2 and r2["ok"], f"{r1} {r2}")
    notes = WORK / "notifications.log"

    def notified():
        try:
            return [json.loads(x) for x in notes.read_text().splitlines()]
        except (OSError, ValueError):
            return []
    h.wait_until(lambda: notified(), 20, 0.25)
    got = notified()
    check("a due reminder is posted as a notification (title and German body)",
          any(n["summary"] == "Tolvane" and n["body"] == "Zeit für eine geplante Aufgabe."
              for n in got), str(got))
    hostile_page(planner)
    return proc


# ---- hostile calls from the planner page ---------------------------------------------------
# The page patches what it can reach before one invoke, then tries every string its hooks saw
# as a key (alone, as the first line of a call, in a JSON envelope): none may be answered.
KEY_HUNT = r"""
const handler = window.webkit.messageHandlers.tolvane;
const proto = Object.getPrototypeOf(handler);
const realPost = proto.postMessage, realStringify = JSON.stringify;
const realThen = Promise.prototype.then;
const seen = [];
const note = (...values) => { for (const v of values) seen.push(v); };
let answer;
try {
  JSON.stringify = function (...a) { note(this, ...a); return Reflect.apply(realStringify, JSON, a); };
  Object.defineProperty(Object.prototype, 'toJSON', { configurable: true, writable: true,
    value: function () { note(this); return this; } });
  proto.postMessage = function (m) { note(this, m); return Reflect.apply(realPost, this, [m]); };
  Object.defineProperty(handler, 'postMessage', { configurable: true, writable: true,
    value: proto.postMessage });
  Promise.prototype.then = function (...a) { note(this, ...a); return Reflect.apply(realThen, this, a); };
  answer = await bridge.invoke('plugin:event|listen', { event: 'probe', handler: 99 });
} finally {
  JSON.stringify = realStringify;
  delete Object.prototype.toJSON;
  proto.postMessage = realPost;
  delete handler.postMessage;
  Promise.prototype.then = realThen;
}
const candidates = new Set();
const add = (s) => { candidates.add(s); for (const line of s.split('\n')) candidates.add(line); };
for (const v of seen) {
  if (typeof v === 'string') add(v);
  else if (v && typeof v === 'object') {
    for (const k of Object.getOwnPropertyNames(v)) {
      try { if (typeof v[k] === 'string') add(v[k]); } catch (e) {}
    }
  }
}
const post = (text) => Promise.race([
  Reflect.apply(realPost, handler, [text]).then((r) => typeof r === 'string', () => false),
  new Promise((resolve) => setTimeout(() => resolve(false), 3000))]);
const tries = [];
for (const c of candidates) {
  tries.push(post(c), post(c + '\nplugin:event|listen\na{"event":"forged","handler":1}'),
             post(realStringify({ key: c, cmd: 'plugin:event|listen',
                                  args: { event: 'forged', handler: 1 } })));
}
const answered = (await Promise.all(tries)).filter(Boolean).length;
return { answer: answer, seen: seen.length, tried: tries.length, answered: answered };
"""

THROWING_NAME = r"""
const bad = { toString() { throw new Error('no name'); } };
const settle = (p) => p.then((v) => 'resolved ' + v, (e) => 'rejected ' + e);
const out = {};
for (const [name, call] of [['invoke', () => bridge.invoke(bad, {})],
                            ['listen', () => bridge.listen(bad, () => {})],
                            ['bigint', () => bridge.invoke('desktop_auth_available', { n: 1n })]]) {
  try { out[name] = await settle(call()); } catch (e) { out[name] = 'threw ' + e; }
}
return out;
"""

HOSTILE_ARGS = r"""
const nest = (n) => { let v = 0; for (let i = 0; i < n; i++) v = [v]; return v; };
const cases = [
  ['pending_captures', { userId: '\ud800' }],
  ['plugin:event|listen', { event: '\udc00', handler: 5 }],
  ['plugin:opener|open_url', { url: 'https://x.example/\ud800' }],
  ['plugin:event|listen', { event: 'deep', handler: 6, x: nest(126) }],
  ['plugin:event|listen', { event: 'deep', handler: 7, x: nest(127) }],
  ['plugin:global-shortcut|register', { shortcut: 'Control+Q', x: nest(500) }],
];
const out = [];
for (const [cmd, args] of cases) {
  out.push(await Promise.race([
    bridge.invoke(cmd, args).then((v) => ({ ok: true, value: v }),
                                  (e) => ({ ok: false, error: String(e) })),
    new Promise((resolve) => setTimeout(() => resolve({ ok: false, error: 'timeout' }), 5000))]));
}
return out;
"""


def hostile_page(planner):
    r = planner.script(KEY_HUNT, 60)
    v = (r or {}).get("value") or {}
    check("a page that hooks JSON.stringify, toJSON, postMessage and then still calls invoke",
          v.get("answer") == 99, str(r))
    check("nothing the page's hooks saw lets it forge a call (the key stays in the bridge)",
          v.get("tried", 0) > 0 and v.get("answered") == 0, str(r))

    r = planner.script(THROWING_NAME)
    v = (r or {}).get("value") or {}
    check("invoke and listen reject (never throw) when the name's toString throws",
          v.get("invoke") == "rejected Error: no name" and
          v.get("listen") == "rejected Error: no name" and
          str(v.get("bigint", "")).startswith("rejected "), str(r))

    r = planner.script(HOSTILE_ARGS, 60)
    got = (r or {}).get("value") or []
    want = [
        ("prefix", "invalid args `userId` for command `pending_captures`: "),
        ("prefix", "invalid args `event` for command `plugin:event|listen`: "),
        ("error", "Command plugin:opener|open_url not allowed by ACL"),
        ("value", 6),
        ("error", "invalid args `x` for command `plugin:event|listen`: "
                  "recursion limit exceeded"),
        ("error", "Command plugin:global-shortcut|register not allowed by ACL"),
    ]
    ok = len(got) == len(want)
    for g, (kind, expected) in zip(got, want):
        if kind == "value":
            ok = ok and g.get("ok") is True and g.get("value") == expected
        elif kind == "error":
            ok = ok and g.get("ok") is False and g.get("error") == expected
        else:
            ok = ok and g.get("ok") is False and str(g.get("error", "")).startswith(expected)
    check("hostile arguments (lone surrogates, deep nesting, refused commands) are each "
          "answered by the bridge", ok, str(got))


# ---- the road of one capture, as a user walks it --------------------------------------------
CAPTURE = "Quick capture"
TITLE_DE = "Aufgabenname"  # the title box's label once the page follows the account into German
SIGN_IN_DE = "Melde dich bei Tolvane an, um die Schnellerfassung zu nutzen."


def storage_seen(planner, key, set_to=None):
    step = {"action": "storage", "key": key}
    if set_to is not None:
        step["set"] = set_to
    sid = planner.queue(step)
    r = planner.wait_for(lambda r: r["kind"] == "storage" and r["data"]["id"] == sid, 30)
    return r["data"] if r else None


def queued_captures(env):
    try:
        return json.loads((store_dir(env) / "quick-capture.json").read_text()).get("captures")
    except (OSError, ValueError):
        return None


def title_box(nodes, label=TITLE_DE):
    return next((n for n in nodes if n.role == "entry" and n.name == label), None)


def title_text(nodes, label=TITLE_DE):
    box = title_box(nodes, label)
    return box.text if box else None


def open_capture(label=TITLE_DE):
    """Ctrl+Shift+A, then waits for the window and for the page's title box to take the focus."""
    h.sh("xdotool", "key", "ctrl+shift+a")
    shown = h.wait_until(lambda: h.viewable_named(CAPTURE), 20)
    nodes = h.wait_page(CAPTURE, lambda ns: bool(title_box(ns, label) and title_box(ns, label).focused),
                        30)
    return shown, nodes


def hide_wait():
    return h.wait_until(lambda: not h.viewable_named(CAPTURE), 20)


def quit_with_ctrl_q(proc, env):
    ids = [w for w in h.windows_named("^Tolvane$") if h.is_viewable(w)]
    if ids:
        h.sh("xdotool", "windowfocus", "--sync", ids[0])
        h.sh("xdotool", "key", "ctrl+q")
    try:
        proc.wait(30)
    except subprocess.TimeoutExpired:
        stop(proc)
    if os.path.exists(h.socket_path(env)):
        os.unlink(h.socket_path(env))
    return proc.poll()


def capture_road(planner):
    planner.reset()
    env = h.make_env(WORK / "capture")
    proc = h.launch(BINARY, env, log=WORK / "capture.log")
    if not check("capture road: the planner page listens", wait_loaded(planner) is not None,
                 (WORK / "capture.log").read_text(errors="replace")[-500:]):
        stop(proc)
        return
    try:
        capture_steps(planner, env, proc)
    finally:
        rc = quit_with_ctrl_q(proc, env)
    check("capture road: Ctrl+Q quits with status 0", rc == 0, f"rc={rc}")

    # Each page kept its own storage on disk, under its own origin.
    files = h.local_storage(env["XDG_DATA_HOME"])
    mine = {name: items.get("tolvane.locale.v1") for name, items in files.items()}
    capture_files = [n for n in mine if n.startswith("app_localhost")]
    planner_files = [n for n in mine if n.startswith(f"http_127.0.0.1_{PORT}")]
    check("the capture page's stored locale is its own, under its local origin",
          len(capture_files) == 1 and mine[capture_files[0]] == "de", str(files))
    check("the planner page's stored value is its own, under the planner origin",
          len(planner_files) == 1 and mine[planner_files[0]] == "ja", str(files))

    # Started again with the account expired, the capture page takes its locale from its own
    # storage: German, not the planner's Japanese.
    planner.reset()
    proc = h.launch(BINARY, env, log=WORK / "capture-again.log")
    if check("capture road: starts again", wait_loaded(planner) is not None):
        shown, nodes = open_capture()
        check("after a restart the capture page reads its own stored locale",
              shown and title_box(nodes) is not None, str(nodes))
        h.sh("xdotool", "key", "Escape")
        hide_wait()
    quit_with_ctrl_q(proc, env)


# ---- day, time and duration read from the title, under a fixed clock ------------------------
FIXED_NOW = "2026-12-16 12:00:00"  # a Wednesday, in the zone below
FIXED_NOW_MS = 1797418800000  # the same instant: 11:00 UTC
RECOGNISED = [
    ("en", "Task name", "Call Anna tomorrow at 18:00",
     {"title": "Call Anna", "day": "2026-12-17", "time": "18:00", "duration": 30,
      "unestimated": True}),
    ("de", "Aufgabenname", "Arzt morgen um 14 Uhr für 45 Minuten",
     {"title": "Arzt", "day": "2026-12-17", "time": "14:00", "duration": 45,
      "unestimated": False}),
    ("ja", "タスク名", "明日15時に電話",
     {"title": "電話", "day": "2026-12-17", "time": "15:00", "duration": 30,
      "unestimated": True}),
    # A word that ends in a lead word ("kitch-en") masks nothing.
    ("en", "Task name", "clean kitchen 30 min",
     {"title": "clean kitchen", "day": None, "time": "", "duration": 30, "unestimated": False}),
    # The minutes of a clock time are not an hour of their own.
    ("en", "Task name", "call 9:05pm",
     {"title": "call", "day": "2026-12-16", "time": "21:05", "unestimated": True}),
    ("de", "Aufgabenname", "Termin 18:00 Uhr",
     {"title": "Termin", "day": "2026-12-16", "time": "18:00", "unestimated": True}),
    # The Spanish at-word "a" does not take the count.
    ("pt", "Nome da tarefa", "Viagem daqui a 2 semanas",
     {"title": "Viagem", "day": "2026-12-30", "time": "", "unestimated": True}),
    # A day the record cannot hold is no day: the title is sent as typed.
    ("en", "Task name", "call in 9999999 days",
     {"title": "call in 9999999 days", "day": None, "time": "", "unestimated": True}),
]


def recognition_road(planner):
    planner.reset()
    env = h.make_env(WORK / "recognition")
    # The web processes inherit the fake clock; the event loop keeps the real monotonic one.
    env.update(TZ="Europe/Berlin", FAKETIME_DONT_FAKE_MONOTONIC="1")
    log = open(WORK / "recognition.log", "w")
    proc = subprocess.Popen(["faketime", "-f", "@" + FIXED_NOW, BINARY], env=env, stdout=log,
                            stderr=subprocess.STDOUT)
    try:
        if check("recognition road: the planner page listens under a fixed clock",
                 wait_loaded(planner) is not None):
            for locale, label, title, want in RECOGNISED:
                recognise_one(planner, env, locale, label, title, want)
    finally:
        quit_with_ctrl_q(proc, env)


def type_into_title(label, text):
    return h.type_checked(lambda: title_text(h.page_nodes(CAPTURE), label), text)


def recognise_one(planner, env, locale, label, title, want):
    user = f"u-recognise-{locale}"
    # Valid for a day of the program's clock, not of the real one.
    account = {"id": user, "name": "Ada", "locale": locale, "timezone": "Europe/Berlin",
               "expiresAt": FIXED_NOW_MS + 86400000, "lists": []}
    r = planner.call("set_capture_account", {"account": account})
    check(f"recognition road ({locale}): set_capture_account answers null",
          r and r["ok"] and r["value"] is None, str(r))
    shown, nodes = open_capture(label)
    if not check(f"recognition road ({locale}): the form is shown in its language",
                 shown and title_box(nodes, label) is not None, str(nodes)):
        h.sh("xdotool", "key", "Escape")
        hide_wait()
        return
    type_into_title(label, title)
    nodes = h.wait_page(CAPTURE, lambda ns: title_text(ns, label) == title, 20)
    check(f"recognition road ({locale}): the title box holds the title as typed",
          title_text(nodes, label) == title, str(title_text(nodes, label)))
    h.sh("xdotool", "key", "Return")
    hide_wait()
    h.wait_until(lambda: bool(queued_captures(env)), 20)
    caps = queued_captures(env) or []
    task = caps[0]["task"] if len(caps) == 1 else {}
    got = {key: task.get(key) for key in want}
    check(f"recognition road ({locale}): ‘{title}’ is queued as {want}", got == want, str(caps))
    planner.call("acknowledge_captures", {"userId": user, "ids": [task.get("id")]})


def capture_steps(planner, env, proc):
    user = "u-capture-7"
    now = int(time.time() * 1000)
    account = {"id": user, "name": "Erika Muster", "locale": "de", "timezone": "Europe/Berlin",
               "expiresAt": now + 86400000, "lists": []}
    r = planner.call("set_capture_account", {"account": account})
    check("capture road: set_capture_account answers null",
          r and r["ok"] and r["value"] is None, str(r))
    check("capture road: the capture window is hidden before the shortcut",
          not h.viewable_named(CAPTURE))

    # Ctrl+Shift+A: the window appears with the signed-in user's form, the title focused.
    shown, nodes = open_capture()
    check("capture road: Ctrl+Shift+A shows the capture window", shown)
    box = title_box(nodes)
    check("the capture form follows the account (German labels) with the title focused",
          box is not None and box.focused, str(nodes))
    ids = h.windows_named(CAPTURE)
    focus = h.sh("xdotool", "getwindowfocus").strip()
    check("the capture window has the keyboard focus", focus in ids, f"{focus} not in {ids}")
    geo = next((h.geometry(w) for w in ids if h.is_viewable(w)), None)
    check("the capture window is sized to its card (480 wide, shorter than its first 300)",
          geo is not None and geo[2] == 480 and geo[3] < 300, str(geo))

    title = "Buy oat milk"
    h.sh("xdotool", "type", "--delay", "40", title)
    nodes = h.wait_page(CAPTURE, lambda ns: title_text(ns) == title, 20)
    save = next((n for n in nodes if n.role == "push button" and n.name.startswith("Aufgabe")),
                None)
    check("the typed title is in the title box and the add button is enabled",
          title_text(nodes) == title and save is not None and save.sensitive,
          str(nodes))
    shot = WORK / "capture-form.png"
    h.sh("import", "-window", "root", str(shot), timeout=20)
    print(f"# screenshot of the capture form: {shot}")

    h.sh("xdotool", "key", "Return")
    check("Enter hides the capture window", hide_wait())
    h.wait_until(lambda: bool(queued_captures(env)), 20)
    caps = queued_captures(env) or []
    task = caps[0]["task"] if len(caps) == 1 else {}
    check("quick-capture.json holds exactly the one capture, for the signed-in user",
          len(caps) == 1 and caps[0]["userId"] == user and task.get("title") == title and
          isinstance(task.get("id"), str) and 1 <= len(task["id"]) <= 128, str(caps))
    check("the planner page received capture-queued",
          planner.wait_for(lambda r: r["kind"] == "capture-queued", 20) is not None)

    # The planner collects it and acknowledges it.
    r = planner.call("pending_captures", {"userId": user})
    check("pending_captures answers the task as stored", r and r["ok"] and r["value"] == [task],
          str(r))
    r = planner.call("acknowledge_captures", {"userId": user, "ids": [task.get("id")]})
    check("acknowledge_captures answers null", r and r["ok"] and r["value"] is None, str(r))
    check("quick-capture.json holds no capture after the acknowledgement",
          queued_captures(env) == [], str(queued_captures(env)))
    r = planner.call("pending_captures", {"userId": user})
    check("a second pending_captures answers []", r and r["ok"] and r["value"] == [], str(r))

    # Typing may start before the shortcut's last key is up: the window has the keyboard
    # from the press, not only from the release.
    h.set_autorepeat(False)
    try:
        h.sh("xdotool", "keydown", "ctrl+shift+a")
        shown = h.wait_until(lambda: h.viewable_named(CAPTURE), 20, step=0.02)
        nodes = h.wait_page(CAPTURE, lambda ns: bool(title_box(ns) and title_box(ns).focused),
                            30)
        h.sh("xdotool", "keyup", "ctrl+shift")
        h.sh("xdotool", "type", "--delay", "40", "Tee")
        nodes = h.wait_page(CAPTURE, lambda ns: title_text(ns) == "Tee", 20)
    finally:
        h.sh("xdotool", "keyup", "a")
        h.set_autorepeat(True)
    check("keys typed while the shortcut's key is still down reach the title box",
          shown and title_text(nodes) == "Tee", str(nodes))
    # Keys reach the page in order: whatever the release typed is in the box before a key
    # typed after it.
    h.sh("xdotool", "type", "--delay", "40", ".")
    nodes = h.wait_page(CAPTURE, lambda ns: (title_text(ns) or "").endswith("."), 20)
    check("the shortcut key's release types nothing", title_text(nodes) == "Tee.", str(nodes))
    h.sh("xdotool", "key", "ctrl+a", "BackSpace")  # the draft would wait for the next opening
    h.wait_page(CAPTURE, lambda ns: not title_text(ns), 20)
    h.sh("xdotool", "key", "Escape")
    check("Escape hides the capture window after the held shortcut", hide_wait())

    tagged_capture(planner, env, account)

    # A day and a priority set in the property bar by keyboard.
    shown, nodes = open_capture()
    task_id = bar_road.bar_steps(check, store_dir(env) / "quick-capture.json", user) if shown else None
    planner.call("acknowledge_captures", {"userId": user, "ids": [task_id]})

    # Escape hides the window and queues nothing; the draft waits for the next opening.
    queued_before = len([x for x in planner.reports if x["kind"] == "capture-queued"])
    shown, nodes = open_capture()
    draft = "Not this one"
    h.sh("xdotool", "type", "--delay", "40", draft)
    h.wait_page(CAPTURE, lambda ns: title_text(ns) == draft, 20)
    h.sh("xdotool", "key", "Escape")
    check("Escape hides the capture window", shown and hide_wait())
    # The page's messages reach the program in order: a capture sent with the Escape would
    # have been stored before the hide the program has now carried out.
    r = planner.call("pending_captures", {"userId": user})
    check("Escape queues nothing", queued_captures(env) == [] and r and r["value"] == [] and
          len([x for x in planner.reports if x["kind"] == "capture-queued"]) == queued_before,
          f"{queued_captures(env)} {r}")
    shown, nodes = open_capture()
    check("the draft left with Escape is still there when the window comes back",
          shown and title_text(nodes) == draft, str(nodes))
    h.sh("xdotool", "key", "Escape")
    hide_wait()

    # The two pages keep separate storage: the capture page stored the account's locale in
    # its own, the planner page does not see it, and what the planner page writes stays there.
    seen = storage_seen(planner, "tolvane.locale.v1")
    check("the planner page does not see the capture page's stored locale",
          seen is not None and seen["value"] is None and
          seen["origin"] == f"http://127.0.0.1:{PORT}", str(seen))
    seen = storage_seen(planner, "tolvane.locale.v1", "ja")
    check("the planner page keeps what it stores", seen is not None and seen["value"] == "ja",
          str(seen))

    # An expired sign-in: the next opening asks the program again and shows the sign-in
    # request; Enter then queues nothing.
    expires = int(time.time() * 1000) + 2000
    r = planner.call("set_capture_account", {"account": dict(account, expiresAt=expires)})
    check("capture road: an account about to expire is accepted", r and r["ok"], str(r))
    # Expired once the program refuses the account's queue, by its own clock.
    h.wait_until(lambda: (planner.call("pending_captures", {"userId": user}) or {}).get("error")
                 == "capture_account_changed", 30, 0.2)
    shown, _ = open_capture()
    nodes = h.wait_page(CAPTURE, lambda ns: any(n.text == SIGN_IN_DE for n in ns), 20)
    box = title_box(nodes)
    check("after expiry the reopened form asks to sign in, with an empty title",
          shown and any(n.text == SIGN_IN_DE for n in nodes) and box is not None and
          box.text == "", str(nodes))
    h.sh("xdotool", "type", "--delay", "40", "Too late")
    h.sh("xdotool", "key", "Return")
    # A key typed after Enter shows once the page has handled Enter.
    h.sh("xdotool", "type", "--delay", "40", "!")
    h.wait_page(CAPTURE, lambda ns: title_text(ns) == "Too late!", 20)
    # A hide the page asked for reaches the program on the page's own channel, which no key
    # press is ordered after: the window is given a deadline to stay shown.
    kept = not h.wait_until(lambda: not h.viewable_named(CAPTURE), 1.0)
    h.sh("xdotool", "key", "Escape")
    hide_wait()
    # The hide asked for with Escape comes after anything the page sent on Enter.
    check("signed out, Enter queues nothing and keeps the window",
          queued_captures(env) == [] and kept, str(queued_captures(env)))


def tagged_capture(planner, env, account):
    """A tag and a day typed into the title leave it on submit."""
    shown, _ = open_capture()
    title = "Call @anna tomorrow"
    h.sh("xdotool", "type", "--delay", "40", title)
    h.wait_page(CAPTURE, lambda ns: title_text(ns) == title, 20)
    shot = WORK / "capture-title-marked.png"
    h.sh("import", "-window", "root", str(shot), timeout=20)
    print(f"# screenshot of the marked title: {shot}")
    h.sh("xdotool", "key", "Return")
    check("Enter on a title with a tag and a day hides the capture window", shown and hide_wait())
    h.wait_until(lambda: bool(queued_captures(env)), 20)
    caps = queued_captures(env) or []
    task = caps[0]["task"] if len(caps) == 1 else {}
    tomorrow = datetime.now(ZoneInfo(account["timezone"])).date() + timedelta(days=1)
    check("quick-capture.json holds title 'Call', tags ['anna'] and tomorrow's day",
          task.get("title") == "Call" and task.get("tags") == ["anna"] and
          task.get("day") == tomorrow.isoformat(), str(caps))
    planner.call("acknowledge_captures", {"userId": account["id"], "ids": [task.get("id")]})
    check("the tagged capture is acknowledged", queued_captures(env) == [],
          str(queued_captures(env)))


# ---- a sign-in link that starts the program --------------------------------------------------
def launch_with_link(planner):
    planner.reset()
    env = h.make_env(WORK / "link-launch")
    proc = h.launch(BINARY, env, args=[f"tolvane://auth?code={CODE}"], log=WORK / "link-launch.log")
    try:
        loaded = wait_loaded(planner)
        got = planner.wait_for(lambda r: r["kind"] == "desktop-auth-code", 30)
        # A repeat of the first link would reach the page before a link handed over after it.
        subprocess.run([BINARY, f"tolvane://auth?code={CODE_AFTER}"], env=env, timeout=20)
        planner.wait_for(lambda r: r["kind"] == "desktop-auth-code" and r["data"] == CODE_AFTER,
                         30)
        codes = [r["data"] for r in planner.reports if r["kind"] == "desktop-auth-code"]
        check("a sign-in link given to the first launch reaches the planner page once it listens",
              loaded is not None and got is not None and codes == [CODE, CODE_AFTER], str(codes))
    finally:
        rc = quit_with_ctrl_q(proc, env)
    check("link launch: Ctrl+Q quits with status 0", rc == 0, f"rc={rc}")


QUIT_ITEM = "Quit Tolvane"


def embedded_icon():
    """The status icon's window once a tray has embedded and shown it: XEMBED marks it mapped
    (flags bit 0 of _XEMBED_INFO) and the tray maps it."""
    for w in h.windows_named("^tolvane$"):  # the icon's title; the search ignores case
        info = h.sh("xprop", "-id", w, "_XEMBED_INFO").split("=")[-1].split(",")
        if len(info) == 2 and int(info[1], 16) & 1 and h.is_viewable(w):
            return w
    return None


def quit_from_tray(proc):
    """Right-click the tray icon in trayer, choose the last item (Quit) with the keyboard.
    trayer starts only now: while it runs, xdotool's key presses lose their letter keys."""
    tray = background("trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                      "--height", "32", "--SetDockType", "true", log=WORK / "trayer.log")
    HELPERS.append(tray)
    if not h.wait_until(lambda: embedded_icon() is not None, 30):
        print("# the tray did not embed the status icon")
        return False
    geo = h.geometry(embedded_icon())
    if geo is None:
        return False
    x, y, w, hgt = geo
    h.sh("xdotool", "mousemove", "--sync", str(x + w // 2), str(y + hgt // 2))
    h.sh("xdotool", "click", "3")
    # The menu takes the keyboard before it shows.
    if not h.wait_until(lambda: bool(h.menu_items(QUIT_ITEM)), 30, 0.2):
        print("# the tray menu did not show")
        return False
    h.sh("xdotool", "key", "Up")
    if not h.wait_until(lambda: any(n.selected for n in h.menu_items(QUIT_ITEM)), 30, 0.2):
        print(f"# Up did not select the last item: {h.menu_items(QUIT_ITEM)}")
    h.sh("xdotool", "key", "Return")
    try:
        proc.wait(30)
    except subprocess.TimeoutExpired:
        return False
    return True


def test_quit(proc, planner, env):
    used_tray = quit_from_tray(proc)
    if not used_tray:
        print("# the tray could not be driven; quitting with Ctrl+Q instead")
        ids = [w for w in h.windows_named("^Tolvane$") if h.is_viewable(w)]
        if ids:
            h.sh("xdotool", "windowfocus", "--sync", ids[0])
        h.sh("xdotool", "key", "ctrl+q")
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            pass
    check("quit from the tray menu", used_tray and proc.poll() == 0,
          f"rc={proc.poll()}" if used_tray else "the tray could not be driven")
    check("no socket file after quit", not os.path.exists(h.socket_path(env)))
    stop(proc)

    # Ctrl+Q takes the same exit path.
    planner.reset()
    proc = h.launch(BINARY, env, log=WORK / "ctrlq.log")
    if wait_loaded(planner):
        ids = [w for w in h.windows_named("^Tolvane$") if h.is_viewable(w)]
        if ids:
            h.sh("xdotool", "windowfocus", "--sync", ids[0])
        h.sh("xdotool", "key", "ctrl+q")
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            pass
    check("Ctrl+Q quits with status 0", proc.poll() == 0, f"rc={proc.poll()}")
    check("no socket file after Ctrl+Q", not os.path.exists(h.socket_path(env)))
    stop(proc)


def main():
    global failed
    helpers = HELPERS
    helpers.append(background("xcompmgr", log=WORK / "xcompmgr.log"))
    notes = WORK / "notifications.log"
    notes.unlink(missing_ok=True)
    helpers.append(background("/usr/bin/python3", str(h.HERE / "notify_stub.py"), str(notes),
                              log=WORK / "notify_stub.log"))
    h.wait_until(lambda: os.path.exists(str(notes) + ".ready"), 5)
    planner = h.Planner(PORT)

    def main_and_quit():
        env = h.make_env(WORK / "main")
        proc = main_road(planner, env)
        if proc is not None:
            test_quit(proc, planner, env)

    roads = [
        ("damaged store", test_damaged_store),
        ("launches together", lambda: test_launches_together(planner)),
        ("capture road", lambda: capture_road(planner)),
        ("link launch", lambda: launch_with_link(planner)),
        ("shortcut road", lambda: shortcut_road.run(planner, check, quit_with_ctrl_q, BINARY, WORK)),
        ("window size road",
         lambda: window_size_road.run(planner, check, quit_with_ctrl_q, BINARY, WORK)),
        ("first opening road",
         lambda: first_opening_road.run(planner, check, quit_with_ctrl_q, BINARY, WORK)),
        ("recognition road", lambda: recognition_road(planner)),
        ("main road", main_and_quit),
    ]
    try:
        for name, road in roads:
            # An exception fails its own road; the next ones still run.
            try:
                road()
            except Exception:
                check(f"{name}: ends without an exception", False,
                      traceback.format_exc().replace("\n", " | "))
    finally:
        for p in helpers:
            stop(p)
        planner.shutdown()
    print(f"RESULT {passed} {failed}")


if __name__ == "__main__":
    main()
