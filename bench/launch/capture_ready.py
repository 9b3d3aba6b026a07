#!/usr/bin/python3
"""Shortcut-to-ready figures of the capture window in the real program (run inside Xvfb and a
session bus by capture_ready.sh). One account is signed in through the planner stub; then, for
each of PRESSES rounds, focus is moved off the title box (Tab), the capture window is hidden
(Escape), and Ctrl+Shift+A is pressed with xdotool. Times count from the moment the press of
"a" reaches our own X connection as an XInput 2 raw event (which every client gets, whoever
grabs the key), and end at:
  mapped  the capture window's MapNotify, on the same connection;
  view    AT-SPI object:state-changed:focused (gained) of the web view in the capture frame;
  title   the same event for the page's title box, which the page focuses on each opening;
  drawn   the first grab of the window's area of the (composited) screen that equals the
          settled form of a warm-up opening, leaving out what blinks there (the caret); the
          last frame before hiding has the next field focused, so a stale frame does not pass.
READY is the latest of the four. Beside them, "first frame" is the first grab after the map
that differs from the screen without the window: WebKit's first frame of the shown view,
before the page has answered the opening. After each press the two bare windows of
bare_show.py are shown in turn, so that the floor is measured under the same load, and their
table follows. Each loop pass reads X events, grabs once (about 0.4 ms) and
sleeps 2 ms, so a moment is late by up to about 3 ms; AT-SPI events add their bus hop.
Usage: capture_ready.py BINARY PORT WORKDIR [PRESSES]"""
import ctypes
import math
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import harness as h  # noqa: E402
import inspector  # noqa: E402

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import bar_timing  # noqa: E402
import bare_show  # noqa: E402

CAPTURE = "Quick capture"  # in the capture window's title
TIMEOUT = 10.0  # seconds one opening may take before the round counts as missed


# ---- a small X11 client of our own: raw key presses, MapNotify events and screen grabs -------
class X11:
    MAP_NOTIFY, UNMAP_NOTIFY, GENERIC_EVENT = 19, 18, 35
    XI_RAW_KEY_PRESS, XI_RAW_BUTTON_PRESS = 13, 15
    A_PRESSED = -1  # stands for the raw press of the "a" key among the events
    KEY_PRESSED, BUTTON_PRESSED = -2, -3  # (kind, key code or button) of other raw presses
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
    Z_PIXMAP = 2

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("cannot open the X display")
        self.root = x.XDefaultRootWindow(self.dpy)
        x.XSelectInput(self.dpy, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        self.event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        self.xi_opcode = self.raw_keys()
        x.XSync(self.dpy, 0)

    def raw_keys(self):
        """Asks for XInput 2 raw key presses on the root window, which reach every client
        whoever grabs the key: they tell when the shortcut's key press reached the server's
        clients. Returns the extension's opcode, or None without XInput 2."""
        try:
            xi = ctypes.CDLL("libXi.so.6")
        except OSError:
            return None
        self.x.XQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + \
            [ctypes.POINTER(ctypes.c_int)] * 3
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XGetEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XFreeEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        opcode, ev, err = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        if not self.x.XQueryExtension(self.dpy, b"XInputExtension", ctypes.byref(opcode),
                                      ctypes.byref(ev), ctypes.byref(err)):
            return None
        major, minor = ctypes.c_int(2), ctypes.c_int(0)
        xi.XIQueryVersion.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
        if xi.XIQueryVersion(self.dpy, ctypes.byref(major), ctypes.byref(minor)) != 0:
            return None

        class EventMask(ctypes.Structure):
            _fields_ = [("deviceid", ctypes.c_int), ("mask_len", ctypes.c_int),
                        ("mask", ctypes.POINTER(ctypes.c_ubyte))]
        bits = (ctypes.c_ubyte * 4)()
        for raw in (self.XI_RAW_KEY_PRESS, self.XI_RAW_BUTTON_PRESS):
            bits[raw >> 3] |= 1 << (raw & 7)
        mask = EventMask(1, 4, bits)  # XIAllMasterDevices
        xi.XISelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p,
                                      ctypes.c_int]
        if xi.XISelectEvents(self.dpy, self.root, ctypes.byref(mask), 1) != 0:
            return None
        self.key_a = self.keycode("a")
        return opcode.value

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))

    def events(self):
        """(type, window) of each queued event: (un)map of a top-level window, and
        (A_PRESSED, 0) for a raw press of the "a" key, (KEY_PRESSED, code) for any other key
        and (BUTTON_PRESSED, button) for a mouse button."""
        out = []
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, self.event)
            kind = ctypes.c_int.from_buffer(self.event, 0).value
            if kind == self.GENERIC_EVENT:  # XGenericEventCookie
                ext = ctypes.c_int.from_buffer(self.event, 32).value
                evtype = ctypes.c_int.from_buffer(self.event, 36).value
                raws = (self.XI_RAW_KEY_PRESS, self.XI_RAW_BUTTON_PRESS)
                if ext == self.xi_opcode and evtype in raws and \
                        self.x.XGetEventData(self.dpy, self.event):
                    data = ctypes.c_void_p.from_buffer(self.event, 48).value
                    detail = ctypes.c_int.from_address(data + 56).value  # XIRawEvent.detail
                    self.x.XFreeEventData(self.dpy, self.event)
                    if evtype == self.XI_RAW_BUTTON_PRESS:
                        out.append((self.BUTTON_PRESSED, detail))
                    elif detail == self.key_a:
                        out.append((self.A_PRESSED, 0))
                    else:
                        out.append((self.KEY_PRESSED, detail))
                continue
            window = ctypes.c_ulong.from_buffer(self.event, 40).value  # XMapEvent.window
            out.append((kind, window))
        return out

    def grab(self, geo):
        """The screen's pixels in (x, y, w, h) as rows of bytes."""
        x, y, w, hgt = geo
        img = self.x.XGetImage(self.dpy, self.root, x, y, w, hgt, 0xFFFFFFFF, self.Z_PIXMAP)
        if not img:
            return None
        data = ctypes.c_void_p.from_address(img + 16).value  # XImage.data
        stride = ctypes.c_int.from_address(img + 44).value  # XImage.bytes_per_line
        raw = ctypes.string_at(data, stride * hgt)
        self.x.XDestroyImage(img)
        return [raw[r * stride:r * stride + w * 4] for r in range(hgt)]


CHUNK = 64  # bytes: 16 pixels


def chunks(rows):
    return [row[i:i + CHUNK] for row in rows for i in range(0, len(row), CHUNK)]


class Reference:
    """The settled form on screen; chunks that differ between settled grabs (the blinking
    caret) are not compared."""

    def __init__(self, grabs):
        first = chunks(grabs[0])
        others = [chunks(g) for g in grabs[1:]]
        self.stable = [i for i in range(len(first)) if all(o[i] == first[i] for o in others)]
        self.want = [first[i] for i in self.stable]

    def matches(self, rows, share=1.0):
        if rows is None:
            return False
        got = chunks(rows)
        same = sum(1 for i, w in zip(self.stable, self.want) if got[i] == w)
        return same >= share * len(self.stable)


# Share of the settled form's steady chunks a grab must equal to count as drawn: the caret can
# be steady over the settled grabs (then it is compared) and yet not drawn in an opening's
# grabs; it covers under 0.5% of the chunks, the focus ring that moves on Tab far more.
SETTLED_SHARE = 0.995


class Frames:
    """Grabs of a window's area after it was mapped: `first` is when it first differs from the
    screen without the window, `drawn` when it first equals the settled form."""

    def __init__(self, x11, geo, empty, ref):
        self.x11, self.geo, self.empty, self.ref = x11, geo, empty, ref
        self.first = self.drawn = None

    def look(self):
        rows = self.x11.grab(self.geo)
        if self.first is None and not self.empty.matches(rows, 0.9):
            self.first = time.monotonic()
        if self.ref.matches(rows, SETTLED_SHARE):
            self.drawn = time.monotonic()
            self.first = self.first or self.drawn


# ---- AT-SPI: focus events --------------------------------------------------------------------
# WebKit keeps the page's own focus while the window is hidden, so the title box reports no
# change when the window comes back with the title still focused. Each round therefore moves
# the focus to the next field (Tab) before Escape; the opening then has to put it back on the
# title (the page does so after asking the program for the account), which the title box
# reports. The web view itself reports taking the keyboard focus in the shown window.
class FocusWatch:
    def __init__(self):
        self.seen = []  # (monotonic time, role, name, frame name)
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        t = time.monotonic()
        if event.detail1 != 1:
            return
        try:
            node = event.source
            role, name = node.get_role(), node.get_name() or ""
            frame = ""
            for _ in range(60):
                node = node.get_parent()
                if node is None or node.get_role() == Atspi.Role.APPLICATION:
                    break
                if node.get_role() == Atspi.Role.FRAME:
                    frame = node.get_name() or ""
                    break
        except Exception:
            return
        self.seen.append((t, role, name, frame))

    def first(self, t0, pred):
        return next((t for t, role, name, frame in self.seen
                     if t >= t0 and pred(role, name, frame)), None)

    def title_since(self, t0, title):
        return self.first(t0, lambda role, name, frame: role == Atspi.Role.ENTRY and
                          name == title and CAPTURE in frame)

    def view_since(self, t0):  # the web view widget (a filler), not an element of the page
        return self.first(t0, lambda role, name, frame: role not in PAGE_ROLES and
                          CAPTURE in frame)

    def other_since(self, t0, title):
        return self.first(t0, lambda role, name, frame: role == Atspi.Role.ENTRY and
                          name != title and CAPTURE in frame)


PAGE_ROLES = (Atspi.Role.ENTRY, Atspi.Role.DOCUMENT_WEB, Atspi.Role.PUSH_BUTTON)


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def settle(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        time.sleep(0.005)


def capture_window():
    return next((w for w in h.windows_named(CAPTURE) if h.is_viewable(w)), None)


def wait_for(pred, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        got = pred()
        if got:
            return got
        time.sleep(0.002)
    return pred()


def tab_and_hide(x11, watch, wid, title):
    """Tab to the next field, then Escape; True once the window is unmapped."""
    t = time.monotonic()
    h.sh("xdotool", "key", "Tab")
    if not wait_for(lambda: watch.other_since(t, title), 3):
        print("# Tab did not move the focus off the title box")
    settle(0.2)
    x11.events()
    h.sh("xdotool", "key", "Escape")
    unmapped = wait_for(lambda: any(k == X11.UNMAP_NOTIFY and w == wid for k, w in x11.events()),
                        5)
    return bool(unmapped) or not h.is_viewable(str(wid))


def press(x11, watch, wid, geo, ref, title):
    """One Ctrl+Shift+A. Returns ms after the press until mapped, view focused, title focused
    and drawn, then ms from starting xdotool to the press and to xdotool's exit, then ms to
    the first frame. The press is the moment the raw press of "a" reached us (without
    XInput 2: xdotool's start)."""
    x11.events()
    pump()
    empty = Reference([x11.grab(geo)])  # the screen without the window
    t0 = time.monotonic()
    key = subprocess.Popen(["xdotool", "key", "ctrl+shift+a"])
    pressed = mapped = view = focus = key_end = None
    frames = Frames(x11, geo, empty, ref)
    end = t0 + TIMEOUT
    while time.monotonic() < end and None in (mapped, frames.drawn, view, focus):
        if key_end is None and key.poll() is not None:
            key_end = time.monotonic()
        for kind, w in x11.events():
            if kind == X11.A_PRESSED and pressed is None:
                pressed = time.monotonic()
            elif kind == X11.MAP_NOTIFY and w == wid and mapped is None:
                mapped = time.monotonic()
        if mapped is not None and frames.drawn is None:
            frames.look()
        pump()
        view = view or watch.view_since(t0)
        focus = focus or watch.title_since(t0, title)
        time.sleep(0.002)
    key.wait(5)
    key_end = key_end or time.monotonic()
    start = pressed if x11.xi_opcode is not None else t0
    if start is None:
        return [None] * 7
    return [None if t is None else (t - start) * 1000
            for t in (mapped, view, focus, frames.drawn)] + \
        [(start - t0) * 1000, (key_end - t0) * 1000] + \
        [None if frames.first is None else (frames.first - start) * 1000]


def title_box(nodes):
    return next((n for n in nodes if n.role == "entry" and n.focused), None)


def main():
    binary, port_arg, work = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
    presses = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    helpers = [subprocess.Popen(["xcompmgr"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)]
    planner = h.Planner(port_arg)
    env = h.make_env(work / "capture")
    port = inspector.enable(env)  # the property bar's figures script the capture page
    if os.path.exists(h.socket_path(env)):
        os.unlink(h.socket_path(env))
    proc = h.launch(binary, env, log=work / "program.log")
    bare = []
    try:
        if planner.wait_for(lambda r: r["kind"] == "listening", 30) is None:
            print("# the planner page did not load; no figures")
            return
        now = int(time.time() * 1000)
        account = {"id": "u-bench", "name": "Bench User", "locale": "de",
                   "timezone": "Europe/Berlin", "expiresAt": now + 86400000, "lists": []}
        r = planner.call("set_capture_account", {"account": account})
        if not (r and r["ok"]):
            print(f"# set_capture_account failed ({r}); no figures")
            return
        x11 = X11()
        watch = FocusWatch()
        # The floor beside each press, in turn with it so that both meet the same load; set up
        # before the openings that take the settled picture, so that they see the same screen.
        bare = bare_show.start(sys.modules[__name__], h, x11) or []

        # Three openings, not counted: the first finds the window and the title box's accessible
        # name (and sizes the window to its card, which moves it, and may grow again once the
        # account's catalog is in); the last gives the settled picture of the form where every
        # later opening puts it.
        ref = geo = wid = title = None
        for warm in range(3):
            h.sh("xdotool", "key", "ctrl+shift+a")
            h.wait_until(lambda: capture_window() is not None, 10)
            nodes = h.wait_page(CAPTURE, lambda ns: title_box(ns) is not None, 15)
            found, box = capture_window(), title_box(nodes)
            if found is None or box is None:
                print(f"# the capture form did not come up ({found}, {nodes[:5]}); no figures")
                return
            wid, title = int(found), box.name
            settle(1.5)
            if warm == 2:
                geo = h.geometry(found)
                grabs = []
                for _ in range(8):  # about 1.6 s: both phases of the caret's blink
                    grabs.append(x11.grab(geo))
                    settle(0.2)
                ref = Reference(grabs)
            if not tab_and_hide(x11, watch, wid, title):
                print("# Escape did not hide the capture window; no figures")
                return
            settle(0.5)
        if ref.matches(x11.grab(geo), 0.9):
            print("# the form looks the same as the screen without it; 'drawn' is meaningless")
            return

        rounds, missed = [], 0
        for i in range(presses):
            got = press(x11, watch, wid, geo, ref, title)
            if None in got:
                missed += 1
                print(f"# press {i + 1}: missed (mapped, view, title, drawn, press = {got[:5]})")
            else:
                rounds.append(got)
            settle(0.3)
            if h.geometry(str(wid)) != geo:
                print(f"# press {i + 1}: the window is at {h.geometry(str(wid))}, not {geo}")
            if not tab_and_hide(x11, watch, wid, title):
                print("# Escape did not hide the capture window; stopping")
                break
            settle(0.4)
            for w in bare:
                w.show(sys.modules[__name__], x11)
        report(rounds, missed, geo, "the key press (XInput 2 raw event)"
               if x11.xi_opcode is not None else "starting xdotool (no XInput 2)")
        if bare:
            bare_show.report(sys.modules[__name__], bare, presses)
        bar_timing.run(sys.modules[__name__], x11, presses, port)
    finally:
        bare_show.stop(bare)
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        for p in helpers:
            p.terminate()
        planner.shutdown()


def p90(xs):
    s = sorted(xs)
    return s[max(0, math.ceil(0.9 * len(s)) - 1)]  # nearest rank


def report(rounds, missed, geo, origin):
    print(f"capture shortcut to ready form: {len(rounds)} presses"
          f"{f' ({missed} missed)' if missed else ''}, capture window {geo[2]}x{geo[3]}; "
          f"ms after {origin}")
    if not rounds:
        return
    print(f"{'moment':<46}{'median':>8}{'p90':>8}{'min':>8}{'max':>8}")
    rows = [("capture window mapped (MapNotify)", [r[0] for r in rounds]),
            ("web view focused in it (AT-SPI event)", [r[1] for r in rounds]),
            ("title box focused (AT-SPI event)", [r[2] for r in rounds]),
            ("first frame on screen (grab = not the screen)", [r[6] for r in rounds]),
            ("form drawn on screen (grab = settled form)", [r[3] for r in rounds]),
            ("READY: latest of the four", [max(r[:4]) for r in rounds]),
            ("(xdotool start to the press)", [r[4] for r in rounds]),
            ("(xdotool start to its exit)", [r[5] for r in rounds])]
    for label, xs in rows:
        print(f"{label:<46}{statistics.median(xs):>8.1f}{p90(xs):>8.1f}{min(xs):>8.1f}"
              f"{max(xs):>8.1f}")


if __name__ == "__main__":
    main()
