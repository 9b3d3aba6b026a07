"""Property bar figures for capture_ready.py, in the open capture window of the real program:
  click   from the raw press of the mouse button on the date chip to the first grab of the
          screen below the chip that equals the settled date popover (the window grows to
          560 pixels first);
  typing  from the raw press of the key that completes a recognised word in the title ("n" of
          "morgen", the account being German) to the first grab of the chip row that shows
          the date chip updated.
Where the time goes comes from marks the remote inspector puts in the page (its events, the
DOM changes, each animation frame and the page's resize event, on the page's clock, which is
the system's wall clock like ours), and from grabs of the capture window's own pixels (what
WebKit has delivered to the window) beside the grabs of the screen (what the compositor shows)."""
import ctypes
import statistics
import subprocess
import time

import harness as h
import inspector

# Marks in the page, each [what, wall-clock ms, detail]; animation frames are followed for
# 30 frames after each press.
MARKS = r"""(() => {
  if (window.__barMarks) return true;
  const marks = [];
  const mark = (what, detail) => marks.push([what, performance.timeOrigin + performance.now(),
                                             detail === undefined ? null : detail]);
  let frames = 0;
  const frame = () => { mark('frame', innerHeight); if (--frames > 0) requestAnimationFrame(frame); };
  const follow = () => { if (frames <= 0) requestAnimationFrame(frame); frames = 30; };
  for (const type of ['pointerdown', 'keydown']) {
    addEventListener(type, () => { mark(type); follow(); }, true);
  }
  addEventListener('resize', () => mark('resize', innerHeight));
  const chipText = () => { const c = document.querySelector('.property-date'); return c && c.textContent; };
  let placed = false, text = chipText();
  new MutationObserver(() => {
    const p = document.querySelector('.property-popover-date');
    const now = !!p && p.style.opacity === '1';
    if (now !== placed) { placed = now; mark(now ? 'placed' : 'closed'); }
    const t = chipText();
    if (t !== text) { text = t; mark('chip', t); }
  }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  Object.defineProperty(window, '__barMarks', { value: marks });
  return true;
})()"""

CHIP_RECT = """(() => { const r = document.querySelector('.property-date').getBoundingClientRect();
  return [r.x, r.y, r.width, r.height]; })()"""


class WindowPixels:
    """Grabs of one window's own pixels (under a compositor: what the client has drawn into
    it), in window coordinates; None while the window is smaller than the region."""

    def __init__(self, x11, wid):
        self.x11, self.wid = x11, int(wid)
        g = x11.x.XGetGeometry
        g.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.out = [ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()] + \
            [ctypes.c_uint() for _ in range(4)]

    def size(self):
        if not self.x11.x.XGetGeometry(self.x11.dpy, self.wid,
                                       *[ctypes.byref(v) for v in self.out]):
            return (0, 0)
        return (self.out[3].value, self.out[4].value)

    def grab(self, region):
        x, y, w, hgt = region
        width, height = self.size()
        if x + w > width or y + hgt > height:
            return None
        x11 = self.x11
        img = x11.x.XGetImage(x11.dpy, self.wid, x, y, w, hgt, 0xFFFFFFFF, x11.Z_PIXMAP)
        if not img:
            return None
        data = ctypes.c_void_p.from_address(img + 16).value
        stride = ctypes.c_int.from_address(img + 44).value
        raw = ctypes.string_at(data, stride * hgt)
        x11.x.XDestroyImage(img)
        return [raw[r * stride:r * stride + w * 4] for r in range(hgt)]


class Target:
    """What to wait for: a region of the screen and the same region of the window's pixels,
    each with its settled picture."""

    def __init__(self, b, x11, pixels, screen, origin):
        self.b, self.x11, self.pixels = b, x11, pixels
        self.screen = screen
        self.local = (screen[0] - origin[0], screen[1] - origin[1], screen[2], screen[3])

    def settle(self, again=None):
        """Takes the settled pictures; with `again`, also of the state `again` brings back, so
        what differs between two openings (which option shows the focus) is not compared."""
        screens, locals_ = [], []
        for n in range(8):  # both phases of the caret's blink
            if n == 4 and again:
                again()
            screens.append(self.x11.grab(self.screen))
            locals_.append(self.pixels.grab(self.local))
            self.b.settle(0.2)
        self.on_screen = self.b.Reference(screens)
        self.in_window = self.b.Reference(locals_) if None not in locals_ else None

    def shown(self):
        return self.on_screen.matches(self.x11.grab(self.screen))

    def delivered(self):
        return self.in_window is not None and self.in_window.matches(self.pixels.grab(self.local))


def timed(b, x11, page, start, kind, detail, target):
    """Runs `start`; wall-clock seconds of the raw press of (kind, detail), of the window's
    pixels and of the screen equal to the target, and the page's marks since the press."""
    x11.events()
    b.pump()
    page.evaluate("window.__barMarks.length = 0")
    proc = start()
    pressed = delivered = shown = None
    end = time.monotonic() + 5
    while time.monotonic() < end and shown is None:
        for k, d in x11.events():
            if k == kind and (detail is None or d == detail) and pressed is None:
                pressed = time.time()
        if pressed is not None:
            if delivered is None and target.delivered():
                delivered = time.time()
            if target.shown():
                shown = time.time()
        b.pump()
        time.sleep(0.001)
    proc.wait(5)
    b.settle(0.4)
    marks = [(what, t / 1000, d) for what, t, d in page.evaluate("window.__barMarks.slice()")]
    return pressed, delivered, shown, marks


def first(marks, pred, after=0.0):
    return next((t for what, t, d in marks if t >= after and pred(what, d)), None)


def click_round(got):
    pressed, delivered, shown, marks = got
    if pressed is None or shown is None:
        return None
    event = first(marks, lambda w, d: w == "pointerdown")
    placed = first(marks, lambda w, d: w == "placed")
    grown = first(marks, lambda w, d: w == "resize" and d >= 560)
    frame = first(marks, lambda w, d: w == "frame" and d >= 560, max(placed or 0, grown or 0))
    return [pressed, event, placed, grown, frame, delivered, shown]


def typing_round(got):
    pressed, delivered, shown, marks = got
    if pressed is None or shown is None:
        return None
    event = first(marks, lambda w, d: w == "keydown")
    changed = first(marks, lambda w, d: w == "chip")
    frame = first(marks, lambda w, d: w == "frame", changed or 0)
    return [pressed, event, changed, frame, delivered, shown]


def repeat(b, rounds, measure, undo, wid=None, closed=None):
    """The rounds measured, each undone by the key `undo` (and, with `closed`, the window
    back at that height) before the next."""
    out = []
    for _ in range(rounds):
        got = measure()
        if got is not None:
            out.append(got)
        h.sh("xdotool", "key", undo)
        if closed is not None:
            h.wait_until(lambda: height(wid) == closed, 2)
        b.settle(0.5)
    return out


def height(wid):
    return (h.geometry(wid) or (0, 0, 0, 0))[3]


def chip_place(b, page, wid):
    """The window's geometry and the date chip's place on screen, read once the window has
    kept its height for a second (the card can still change height after the first opening,
    which moves the chip)."""
    kept, since = height(wid), time.monotonic()
    end = since + 8
    while time.monotonic() - since < 1.0 and time.monotonic() < end:
        b.settle(0.1)
        if height(wid) != kept:
            kept, since = height(wid), time.monotonic()
    geo = h.geometry(wid)
    x, y, w, hgt = (round(v) for v in page.evaluate(CHIP_RECT))
    return geo, (x + geo[0], y + geo[1], w, hgt)


def click_phase(b, x11, page, wid, rounds):
    geo, (x, y, w, hgt) = chip_place(b, page, wid)
    closed = geo[3]

    def toggle(key_or_click, grown):
        h.sh("xdotool", *key_or_click)
        h.wait_until(lambda: (height(wid) >= 560) if grown else height(wid) == closed, 2)
        b.settle(0.6)

    h.sh("xdotool", "mousemove", str(x + w // 2), str(y + hgt // 2))
    toggle(("click", "1"), True)
    if height(wid) < 560:
        print(f"# property bar: a click on the date chip ({x}, {y}) opened no popover; no figures")
        return []
    # WebKit can make no frame for seconds after the window first grows (the window then
    # shows the closed card), so the settled picture comes from the openings after it: two,
    # then rounds of click and Escape.
    toggle(("key", "Escape"), False)
    toggle(("click", "1"), True)
    below = Target(b, x11, WindowPixels(x11, wid), (x, y + hgt + 10, 180, 120), geo)
    below.settle(lambda: (toggle(("key", "Escape"), False), toggle(("click", "1"), True)))
    toggle(("key", "Escape"), False)
    if below.shown():
        print("# property bar: the popover's place looks the same closed; no click figures")
        return []
    return repeat(b, rounds, lambda: click_round(timed(
        b, x11, page, lambda: subprocess.Popen(["xdotool", "click", "1"]),
        b.X11.BUTTON_PRESSED, 1, below)), "Escape", wid, closed)


def typing_phase(b, x11, page, wid, rounds):
    """The title, focused, ends in "morge"; each round types its "n"."""
    h.sh("xdotool", "mousemove", "0", "0")
    page.evaluate("document.querySelector('.composer-title').focus()")
    h.sh("xdotool", "type", "--delay", "30", "Anruf morge")
    b.settle(0.5)
    geo, (x, y, w, hgt) = chip_place(b, page, wid)
    row = Target(b, x11, WindowPixels(x11, wid), (x, y, 200, hgt), geo)
    before = x11.grab(row.screen)
    h.sh("xdotool", "key", "n")
    b.settle(1.0)
    row.settle()
    if row.on_screen.matches(before, 0.9):
        state = page.evaluate("[document.querySelector('.composer-title').value, "
                              "document.querySelector('.property-date').textContent]")
        print(f"# property bar: the chip row looks the same after the keystroke (title, chip: "
              f"{state}); no typing figures")
        return []
    h.sh("xdotool", "key", "BackSpace")
    b.settle(0.5)
    code = x11.keycode("n")
    typing = repeat(b, rounds, lambda: typing_round(timed(
        b, x11, page, lambda: subprocess.Popen(["xdotool", "key", "n"]), b.X11.KEY_PRESSED,
        code, row)), "BackSpace")
    h.sh("xdotool", "key", "ctrl+a", "BackSpace")
    return typing


def run(b, x11, rounds, port):
    """Opens the capture window and prints the two figures; the window is left open."""
    if x11.xi_opcode is None:
        print("# property bar: no XInput 2; no figures")
        return
    h.sh("xdotool", "key", "ctrl+shift+a")
    b.settle(1.5)
    wid = b.capture_window()
    if wid is None:
        print("# property bar: no capture window; no figures")
        return
    try:
        page = inspector.Page(port, "app://localhost/")
        page.evaluate(MARKS)
        clicks = click_phase(b, x11, page, wid, rounds)
        typing = typing_phase(b, x11, page, wid, rounds)
    except (inspector.InspectorError, OSError, TypeError) as e:
        print(f"# property bar: the capture page cannot be scripted ({e!r}); no figures")
        return
    page.close()
    report(b, clicks, typing, rounds)


def report(b, clicks, typing, rounds):
    print(f"property bar: {len(clicks)} clicks, {len(typing)} keystrokes of {rounds}; "
          "ms after the raw press")
    stalled = sum(1 for r in clicks if r[3] is not None and r[4] is not None and r[4] - r[3] > 0.1)
    if stalled:
        print(f"# {stalled} of the clicks: WebKit made no frame for over 100 ms after the window "
              "grew")
    print(f"{'moment':<52}{'median':>8}{'p90':>8}{'min':>8}{'max':>8}")
    rows = [
        ("date chip click to its popover drawn", clicks, 6),
        ("  page: pointerdown", clicks, 1),
        ("  page: popover placed (DOM)", clicks, 2),
        ("  page: window grown to 560 (resize event)", clicks, 3),
        ("  page: first frame at 560 with the popover", clicks, 4),
        ("  window: WebKit's pixels of the popover in it", clicks, 5),
        ("title keystroke to the bar drawn updated", typing, 5),
        ("  page: keydown", typing, 1),
        ("  page: date chip updated (DOM)", typing, 2),
        ("  page: next frame", typing, 3),
        ("  window: WebKit's pixels of the chip in it", typing, 4),
    ]
    for label, got, at in rows:
        xs = [(r[at] - r[0]) * 1000 for r in got if r[at] is not None]
        if xs:
            print(f"{label:<52}{statistics.median(xs):>8.1f}{b.p90(xs):>8.1f}{min(xs):>8.1f}"
                  f"{max(xs):>8.1f}")
