"""Property bar figures for capture_ready.py, in the open capture window of the real program:
  click   from the raw press of the mouse button on the date chip to the first grab of the
          screen below the chip that equals the settled date popover (the window grows first);
  typing  from the raw press of the key that completes a recognised word in the title ("n" of
          "morgen", the account being German) to the first grab of the chip row that shows
          the date chip updated.
Both compare grabs with a settled picture, like the "drawn" moment of the openings."""
import statistics
import subprocess
import time

import harness as h

from gi.repository import Atspi  # capture_ready asked for version 2.0 already


def chip_places(capture, window):
    """Where the page's date chip ("Datum: ...") may be on screen, as (x, y, w, h): its
    extents in screen coordinates, then its window coordinates moved by the window's place."""
    out = []
    try:
        for app in h._children(Atspi.get_desktop(0)):
            for frame in h._children(app):
                if capture not in (frame.get_name() or ""):
                    continue
                for node in h._walk(frame):
                    # A button with a popup is no plain push button on the bus.
                    if (node.get_name() or "").startswith("Datum:"):
                        r = node.get_extents(Atspi.CoordType.SCREEN)
                        out.append((r.x, r.y, r.width, r.height))
                        r = node.get_extents(Atspi.CoordType.WINDOW)
                        out.append((r.x + window[0], r.y + window[1], r.width, r.height))
                        return out
    except Exception as e:
        print(f"# property bar: {e}")
    return out


def timed(b, x11, start, kind, detail, region, ref):
    """Runs `start`, then ms from the raw press of (kind, detail) to a grab of region == ref."""
    x11.events()
    b.pump()
    proc = start()
    pressed = drawn = None
    end = time.monotonic() + 5
    while time.monotonic() < end and drawn is None:
        for k, d in x11.events():
            if k == kind and (detail is None or d == detail) and pressed is None:
                pressed = time.monotonic()
        if pressed is not None and ref.matches(x11.grab(region)):
            drawn = time.monotonic()
        b.pump()
        time.sleep(0.001)
    proc.wait(5)
    return None if drawn is None else (drawn - pressed) * 1000


def settled(b, x11, region):
    grabs = []
    for _ in range(8):  # both phases of the caret's blink
        grabs.append(x11.grab(region))
        b.settle(0.2)
    return b.Reference(grabs)


def repeat(b, rounds, measure, undo):
    """The figures of `rounds` measurements, each undone by the key `undo` before the next."""
    out = []
    for _ in range(rounds):
        ms = measure()
        if ms is not None:
            out.append(ms)
        b.settle(0.3)
        h.sh("xdotool", "key", undo)
        b.settle(0.5)
    return out


def key(name):
    return subprocess.Popen(["xdotool", "key", name])


def run(b, x11, rounds):
    """Opens the capture window and prints the two figures; the window is left open."""
    h.sh("xdotool", "key", "ctrl+shift+a")
    b.settle(1.5)
    wid = b.capture_window()
    geo = h.geometry(wid) if wid else None
    places = chip_places(b.CAPTURE, geo) if geo else []
    if x11.xi_opcode is None:
        print("# property bar: no XInput 2; no figures")
        return
    # The popover is open once the window has grown to its 560 pixels.
    chip = None
    for x, y, w, hgt in places:
        h.sh("xdotool", "mousemove", str(x + w // 2), str(y + hgt // 2))
        h.sh("xdotool", "click", "1")
        if h.wait_until(lambda: (h.geometry(wid) or (0, 0, 0, 0))[3] >= 560, 2):
            chip = (x, y, w, hgt)
            break
    if chip is None:
        print(f"# property bar: a click on the date chip ({places}, window {geo}) opened no "
              "popover; no figures")
        return
    x, y, w, hgt = chip
    below = (x, y + hgt + 10, 180, 120)  # inside the popover, which is at least 200 wide
    row = (x, y, 200, hgt)

    # The click: one settled picture of the open popover, then rounds of click and Escape.
    b.settle(1.0)
    popover = settled(b, x11, below)
    h.sh("xdotool", "key", "Escape")
    b.settle(0.6)
    clicks = []
    if popover.matches(x11.grab(below), 0.9):
        print("# property bar: the popover's place looks the same closed; no click figures")
    else:
        clicks = repeat(b, rounds, lambda: timed(
            b, x11, lambda: subprocess.Popen(["xdotool", "click", "1"]), b.X11.BUTTON_PRESSED, 1,
            below, popover), "Escape")

    # The keystroke: the title, focused two fields before the chip, ends in "morge".
    h.sh("xdotool", "mousemove", "0", "0")
    h.sh("xdotool", "key", "shift+Tab", "shift+Tab")
    h.sh("xdotool", "type", "--delay", "30", "Anruf morge")
    b.settle(0.5)
    before = x11.grab(row)
    h.sh("xdotool", "key", "n")
    b.settle(1.0)
    updated = settled(b, x11, row)
    if updated.matches(before, 0.9):
        print("# property bar: the chip row looks the same after the keystroke; no typing figures")
        return
    h.sh("xdotool", "key", "BackSpace")
    b.settle(0.5)
    code = x11.keycode("n")
    typing = repeat(b, rounds, lambda: timed(
        b, x11, lambda: key("n"), b.X11.KEY_PRESSED, code, row, updated), "BackSpace")
    h.sh("xdotool", "key", "ctrl+a", "BackSpace")

    print(f"property bar: {len(clicks)} clicks, {len(typing)} keystrokes of {rounds}; "
          "ms after the raw press")
    print(f"{'moment':<46}{'median':>8}{'p90':>8}{'min':>8}{'max':>8}")
    for label, xs in (("date chip click to its popover drawn", clicks),
                      ("title keystroke to the bar drawn updated", typing)):
        if xs:
            print(f"{label:<46}{statistics.median(xs):>8.1f}{b.p90(xs):>8.1f}{min(xs):>8.1f}"
                  f"{max(xs):>8.1f}")
