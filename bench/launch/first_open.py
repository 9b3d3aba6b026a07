#!/usr/bin/python3
"""The first opening and the first popover after a launch, in the real program and in a bare
WebKitGTK window beside it (run inside Xvfb and a session bus by compare.sh). Launches alternate between the two, each in a fresh process:
  program  launched, an account signed in through the planner stub, left alone for SETTLE
           seconds; then Ctrl+Shift+A (the first opening), a click on the date chip (the
           first popover, the window growing to it), then POPOVERS later popovers, each
           closed with Escape before the next click;
  bare     a transparent undecorated GTK window with a web view of a small form page, of
           the program's window size and place, its page loaded while the window was never
           shown; after SETTLE seconds it is shown for the first time (its page focuses the
           first box at the next animation frame, as the capture page does), then grown to
           the program's popover height while its page shows a popover of the same place
           (the first grow), then POPOVERS later grows, each shrunk back before the next.
Times count from the raw press of the key or button (XInput 2) for the program and from the
command written to the bare window's process, and end at the first grab of the screen that
equals the settled picture (the form with its caret left out, or the popover). The settled
picture of a first opening is only known once it has settled, so every distinct grab from the
press on is kept with its time and compared afterwards. One launch before the counted ones,
with the inspector on, learns the capture window's place and the chip's, and warms the disk
caches. With FIRST_OPEN_DUMP=FOLDER, each kept grab of the first openings is written there as a
picture named by its ms and whether it matched. Usage:
first_open.py PROGRAM PORT WORKDIR [LAUNCHES] [POPOVERS] [SETTLE]"""
import ctypes
import os
import pathlib
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(HERE))

TITLE = "Bare first show"
RECORD = 10.0  # seconds of grabs kept after a first opening's or first popover's press


class Recording:
    """Each distinct grab of a region from a start on, with its time (consecutive equal grabs
    are kept once: between frames the screen does not change)."""

    def __init__(self, cr, x11, geo):
        self.cr, self.x11, self.geo = cr, x11, geo
        self.frames, self.start, self.mapped = [], None, None

    def run(self, begin, pressed_kind, seconds, done=None):
        """Runs `begin`; when `pressed_kind` is set, the start is the first raw event of that
        kind, else the moment `begin` ran. Grabs for `seconds` after the start, or until
        `done(rows)` holds."""
        x11 = self.x11
        x11.events()
        t0 = time.monotonic()
        proc = begin()
        if pressed_kind is None:
            self.start = t0
        last = None
        end = t0 + 10
        while time.monotonic() < end:
            now = time.monotonic()
            for kind, _ in x11.events():
                if kind == pressed_kind and self.start is None:
                    self.start = now
                elif kind == x11.MAP_NOTIFY and self.mapped is None:
                    self.mapped = now
            rows = x11.grab(self.geo)
            if rows != last:
                self.frames.append((time.monotonic(), rows))
                last = rows
                if done is not None and self.start is not None and done(rows):
                    break
            if self.start is not None and now > self.start + seconds:
                break
            time.sleep(0.002)
        if proc is not None:
            proc.wait(5)
        return self

    def since(self, t):
        return None if t is None or self.start is None else (t - self.start) * 1000

    def first(self, pred):
        return next((t for t, rows in self.frames
                     if self.start is not None and t >= self.start and pred(rows)), None)

    def drawn(self, ref):
        """ms from the start to the first grab equal to the settled picture."""
        return self.since(self.first(ref.matches))

    def first_frame(self, empty):
        """ms from the start to the first grab that differs from the screen before."""
        return self.since(self.first(lambda rows: not empty.matches(rows, 0.9)))


def on_screen(x11, geo):
    """The part of (x, y, w, h) on the screen (a grab beyond it fails)."""
    x11.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x, y, w, hgt = geo
    return (x, y, min(w, x11.x.XDisplayWidth(x11.dpy, 0) - x),
            min(hgt, x11.x.XDisplayHeight(x11.dpy, 0) - y))


def settled(cr, x11, geo, n=8, between=None):
    """Grabs over the caret's blink; with `between`, run halfway, so what differs between two
    openings (which option shows the focus) is left out of the comparison."""
    grabs = []
    for i in range(n):
        if between is not None and i == n // 2:
            between()
        grabs.append(x11.grab(geo))
        cr.settle(0.2)
    return cr.Reference(grabs)


def dump(name, rec, ref):
    """The kept grabs as PPM pictures, when FIRST_OPEN_DUMP names a folder."""
    if not os.environ.get("FIRST_OPEN_DUMP"):
        return
    out = pathlib.Path(os.environ["FIRST_OPEN_DUMP"])
    out.mkdir(parents=True, exist_ok=True)
    for i, (t, rows) in enumerate(rec.frames):
        w, hgt = len(rows[0]) // 4, len(rows)
        pix = b"".join(bytes((r[k + 2], r[k + 1], r[k])) for r in rows for k in range(0, len(r), 4))
        ms = rec.since(t)
        (out / f"{name}-{i:03d}-{'x' if ms is None else int(ms)}-{int(ref.matches(rows))}.ppm"
         ).write_bytes(b"P6 %d %d 255\n" % (w, hgt) + pix)


# ---- the program ---------------------------------------------------------------------------
def height(h, wid):
    return (h.geometry(wid) or (0, 0, 0, 0))[3]


def start_program(h, planner, binary, work, name, env_extra=None):
    planner.reset()
    env = h.make_env(work / name)
    env.update(env_extra or {})
    if os.path.exists(h.socket_path(env)):
        os.unlink(h.socket_path(env))
    proc = h.launch(binary, env, log=work / f"{name}.log")
    if planner.wait_for(lambda r: r["kind"] == "listening", 30) is None:
        h.stop(proc)
        return None
    now = int(time.time() * 1000)
    account = {"id": "u-bench", "name": "Bench User", "locale": "de",
               "timezone": "Europe/Berlin", "expiresAt": now + 86400000, "lists": []}
    r = planner.call("set_capture_account", {"account": account})
    if not (r and r["ok"]):
        h.stop(proc)
        return None
    return proc


def learn(cr, bar, h, inspector, planner, binary, work, settle):
    """The capture window's settled place after its first opening, the date chip's place in
    it and the window's height with the popover open; None if the form did not come up."""
    env = {}
    port = inspector.enable(env)
    proc = start_program(h, planner, binary, work, "learn", env)
    if proc is None:
        return None
    try:
        cr.settle(settle)
        h.sh("xdotool", "key", "ctrl+shift+a")
        if not h.wait_until(lambda: cr.capture_window() is not None, 15):
            return None
        wid = cr.capture_window()
        page = inspector.Page(port, "app://localhost/")
        geo, chip = bar.chip_place(cr, page, wid)
        page.close()
        x, y, w, hgt = chip
        h.sh("xdotool", "mousemove", str(x + w // 2), str(y + hgt // 2), "click", "1")
        if not h.wait_until(lambda: height(h, wid) > geo[3], 5):
            return None
        cr.settle(1.0)
        return geo, chip, height(h, wid)
    except (inspector.InspectorError, OSError, TypeError):
        return None
    finally:
        h.stop(proc)


def program_launch(cr, h, x11, planner, binary, work, run, place, popovers, settle):
    """(first opening, first popover, [later popovers]) in ms, None where missed; and the
    first opening's mapped and first-frame moments."""
    geo, chip, grown = place
    cx, cy, cw, ch = chip
    below = (cx, cy + ch + 10, 180, 120)  # the popover's top, under the chip
    column = on_screen(x11, (geo[0], geo[1], geo[2], grown))  # wherever the card settles
    proc = start_program(h, planner, binary, work, f"program-{run}")
    if proc is None:
        return None
    try:
        h.sh("xdotool", "mousemove", "0", "0")  # no tooltip in the form's picture
        cr.settle(settle)
        empty = cr.Reference([x11.grab(column)])
        opening = Recording(cr, x11, column).run(
            lambda: subprocess.Popen(["xdotool", "key", "ctrl+shift+a"]), x11.A_PRESSED, RECORD)
        wid = cr.capture_window()
        cr.settle(0.5)
        form = settled(cr, x11, column)
        if wid is None or h.geometry(wid)[:3] != geo[:3]:
            print(f"# program run {run}: the capture window is at "
                  f"{wid and h.geometry(wid)}, not {geo}")
        dump(f"program-{run}", opening, form)
        first_open = opening.drawn(form)
        extra = (opening.since(opening.mapped), opening.first_frame(empty))

        h.sh("xdotool", "mousemove", str(cx + cw // 2), str(cy + ch // 2))
        cr.settle(0.3)
        pop = Recording(cr, x11, below).run(
            lambda: subprocess.Popen(["xdotool", "click", "1"]), x11.BUTTON_PRESSED, RECORD)
        cr.settle(0.5)

        def toggle():
            h.sh("xdotool", "key", "Escape")
            h.wait_until(lambda: height(h, wid) < grown, 3, 0.02)
            cr.settle(0.6)
            h.sh("xdotool", "click", "1")
            h.wait_until(lambda: height(h, wid) >= grown, 3, 0.02)
            cr.settle(0.6)

        popover = settled(cr, x11, below, between=toggle)
        first_pop = pop.drawn(popover)
        later = []
        for _ in range(popovers):
            h.sh("xdotool", "key", "Escape")
            h.wait_until(lambda: height(h, wid) < grown, 3, 0.02)
            cr.settle(0.5)
            again = Recording(cr, x11, below).run(
                lambda: subprocess.Popen(["xdotool", "click", "1"]), x11.BUTTON_PRESSED, 5.0,
                popover.matches)
            later.append(again.drawn(popover))
        return first_open, first_pop, later, extra
    finally:
        h.stop(proc)


# ---- the bare window -----------------------------------------------------------------------
PAGE = """<!doctype html><html><head><style>
html, body { margin: 0; background: transparent; font: 13px sans-serif; }
.card { margin: 24px; border-radius: 13px; background: #fdfefd; overflow: hidden;
        box-shadow: 0 8px 22px -6px #19231c3d, 0 0 0 1px #19231c1a; }
header { height: 48px; background: #f7f7f5; border-bottom: 1px solid #e8ebe6; }
.body { padding: 18px 18px 12px; display: flex; flex-direction: column; gap: 7px; }
textarea { border: 0; resize: none; font: 550 17px sans-serif; background: transparent; }
textarea:focus { outline: 2px solid #9cb9a5; outline-offset: 2px; }
footer { height: 52px; background: #f7f7f5; border-top: 1px solid #e8ebe6; }
#pop { display: none; position: absolute; left: LEFTpx; top: TOPpx; width: 220px;
       background: #fff; border-radius: 10px; padding: 6px;
       box-shadow: 0 8px 22px -6px #19231c3d, 0 0 0 1px #19231c1a; }
#pop div { padding: 7px 10px; border-radius: 6px; }
#pop div:first-child { background: #e8f0ea; }
</style></head><body><div class="card"><header></header><div class="body">
<textarea id="first" rows="1" placeholder="Task name"></textarea>
<textarea id="second" rows="1" placeholder="Notes"></textarea></div><footer></footer></div>
<div id="pop"><div>Today</div><div>Tomorrow</div><div>Next week</div><div>Pick a date</div>
<div>No date</div><div>In two weeks</div></div>
<script>
window.opened = () => requestAnimationFrame(() => document.getElementById("first").focus());
window.popover = (on) => { document.getElementById("pop").style.display = on ? "block" : "none"; };
</script></body></html>"""


def bare_window(x, y, w, hgt, grown, left, top):
    """The bare window's process: commands on standard input (show, grow, shrink)."""
    import bare_show
    win, run = bare_show.bare_window(TITLE, x, y, w, hgt,
                                     PAGE.replace("LEFT", str(left)).replace("TOP", str(top)))
    from gi.repository import GLib, Gtk

    def command(channel, _condition):
        line = channel.readline().strip()
        if line == "show":
            win.show()
            win.present()
            run("opened()")
        elif line == "grow":
            run("popover(true)")
            win.resize(w, grown)
        elif line == "shrink":
            # Shrunk once the page has drawn the popover gone, so the next grow does not
            # find it left in the window's pixels.
            run("popover(false)")
            GLib.timeout_add(150, lambda: win.resize(w, hgt) and False)
        elif line in ("", "quit"):
            Gtk.main_quit()
            return False
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP,
                      command)
    Gtk.main()


def bare_launch(cr, h, x11, place, popovers, settle):
    geo, chip, grown = place
    cx, cy, cw, ch = chip
    left, top = cx - geo[0], cy - geo[1] + ch + 4
    below = (cx, cy + ch + 10, 180, 120)
    args = [str(v) for v in (*geo, grown, left, top)]
    child = subprocess.Popen([sys.executable, __file__, "--bare", *args], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True)

    def send(line):
        child.stdin.write(line + "\n")
        child.stdin.flush()

    try:
        if child.stdout.readline().strip() != "LOADED":
            return None
        cr.settle(settle)
        column = on_screen(x11, (geo[0], geo[1], geo[2], grown))
        empty = cr.Reference([x11.grab(column)])
        opening = Recording(cr, x11, column).run(lambda: send("show"), None, RECORD)
        cr.settle(0.5)
        form = settled(cr, x11, column)
        dump("bare", opening, form)
        first_open = opening.drawn(form)
        extra = (opening.since(opening.mapped), opening.first_frame(empty))
        pop = Recording(cr, x11, below).run(lambda: send("grow"), None, RECORD)
        cr.settle(0.5)

        def toggle():
            send("shrink")
            cr.settle(0.6)
            send("grow")
            cr.settle(0.6)

        popover = settled(cr, x11, below, between=toggle)
        first_pop = pop.drawn(popover)
        dump("bare-pop", pop, popover)
        later = []
        for _ in range(popovers):
            send("shrink")
            cr.settle(0.6)
            again = Recording(cr, x11, below).run(lambda: send("grow"), None, 5.0,
                                                  popover.matches)
            later.append(again.drawn(popover))
        return first_open, first_pop, later, extra
    finally:
        try:
            send("quit")
            child.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            child.kill()


# ---- the table -----------------------------------------------------------------------------
def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def spread(xs):
    got = [x for x in xs if x is not None]
    if not got:
        return "no figure"
    missed = len(xs) - len(got)
    return (f"{statistics.median(got):.0f} ({min(got):.0f}–{max(got):.0f})"
            + (f", {missed} missed" if missed else ""))


def ratio(a, b):
    return f"{a / b:.2f}×" if a is not None and b else "-"


def report(ours, bare, launches, popovers):
    o_first, b_first = [r[0] for r in ours], [r[0] for r in bare]
    o_pop, b_pop = [r[1] for r in ours], [r[1] for r in bare]
    o_later = [x for r in ours for x in r[2]]
    b_later = [x for r in bare for x in r[2]]
    print(f"| first opening after launch: shortcut → form drawn, ms ({launches} launches) | "
          f"{spread(o_first)} | bare window's first show → drawn: {spread(b_first)} | "
          f"{ratio(med(o_first), med(b_first))} (goal ≤ 1.2×) |")
    print(f"| first popover after launch: click → popover drawn, ms | {spread(o_pop)}; "
          f"later popovers {spread(o_later)} | bare window's first grow → drawn: "
          f"{spread(b_pop)}; later grows {spread(b_later)} ({ratio(med(b_pop), med(b_later))}) | "
          f"{ratio(med(o_pop), med(o_later))} of a later popover (goal ≤ 1.5×) |")
    for name, rows in (("program", ours), ("bare", bare)):
        mapped, frame = [r[3][0] for r in rows], [r[3][1] for r in rows]
        print(f"# {name} first opening: mapped {spread(mapped)}, first frame {spread(frame)}, "
              f"drawn {spread([r[0] for r in rows])} ms; each launch's popovers: "
              + "; ".join(" ".join("-" if x is None else f"{x:.0f}" for x in [r[1], *r[2]])
                          for r in rows))


def main():
    import bar_timing as bar
    import capture_ready as cr
    import harness as h
    import inspector

    binary, port, work = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
    launches = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    popovers = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    settle = float(sys.argv[6]) if len(sys.argv) > 6 else 3.0
    helpers = [subprocess.Popen(["xcompmgr"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)]
    planner = h.Planner(port)
    try:
        x11 = cr.X11()
        if x11.xi_opcode is None:
            print("# no XInput 2; no first-opening figures")
            return
        place = learn(cr, bar, h, inspector, planner, binary, work, settle)
        if place is None:
            print("# the capture form or its date popover did not come up; no first-opening "
                  "figures")
            return
        ours, bare = [], []
        for run in range(launches):
            for kind in ("program", "bare") if run % 2 == 0 else ("bare", "program"):
                if kind == "program":
                    got = program_launch(cr, h, x11, planner, binary, work, run, place,
                                         popovers, settle)
                    if got is not None:
                        ours.append(got)
                else:
                    got = bare_launch(cr, h, x11, place, popovers, settle)
                    if got is not None:
                        bare.append(got)
                if got is None:
                    print(f"# {kind} launch {run}: did not come up")
        if ours and bare:
            report(ours, bare, launches, popovers)
    finally:
        for p in helpers:
            p.terminate()
        planner.shutdown()


if __name__ == "__main__":
    if sys.argv[1:2] == ["--bare"]:
        bare_window(*(int(v) for v in sys.argv[2:9]))
    else:
        main()
