#!/usr/bin/python3
"""What a bare WebKitGTK window costs to come back on screen, as the floor under the capture
window's figures (run inside Xvfb and a session bus by capture_ready.sh). A child process of
this script holds a transparent, undecorated 480x300 GTK window with a web view of a small form
page and nothing else: no program, no bridge, no stores. SIGUSR1 shows and presents it, then
asks the page to focus its first box at the next animation frame, as the capture page does on
an opening; SIGUSR2 moves the focus to the second box and hides it. A second window beside it,
shown in turn with the first, is the floor of a page that asks its program before it focuses:
its page first reads two answers through a script message handler with reply (as the capture
page reads the account and the shortcut on each opening), then focuses at the next animation
frame. Times count from the signal and end at:
  mapped  the window's MapNotify;
  first   the first grab of the window's area that differs from the screen without it;
  drawn   the first grab that equals the settled form (first box focused, caret left out).
The grab loop is capture_ready.py's. Usage: bare_show.py [SHOWS]"""
import os
import signal
import statistics
import subprocess
import sys
import time

TITLE = "Bare show"
ASKING_TITLE = "Bare asking show"  # not a match of TITLE's search
PAGE = """<!doctype html><html><head><style>
html, body { margin: 0; background: transparent; font: 13px sans-serif; }
.card { margin: 24px; border-radius: 13px; background: #fdfefd; overflow: hidden;
        box-shadow: 0 8px 22px -6px #19231c3d, 0 0 0 1px #19231c1a; }
header { height: 48px; background: #f7f7f5; border-bottom: 1px solid #e8ebe6; }
.body { padding: 18px 18px 12px; display: flex; flex-direction: column; gap: 7px; }
textarea { border: 0; resize: none; font: 550 17px sans-serif; background: transparent; }
textarea:focus { outline: 2px solid #9cb9a5; outline-offset: 2px; }
footer { height: 52px; background: #f7f7f5; border-top: 1px solid #e8ebe6; }
</style></head><body><div class="card"><header></header><div class="body">
<textarea id="first" rows="1" placeholder="Task name"></textarea>
<textarea id="second" rows="1" placeholder="Notes"></textarea></div><footer></footer></div>
<script>
const focusFirst = () => requestAnimationFrame(() => document.getElementById("first").focus());
const ask = () => window.webkit.messageHandlers.ask.postMessage("context");
window.opened = (asking) => asking ? Promise.all([ask(), ask()]).then(focusFirst) : focusFirst();
window.leaving = () => document.getElementById("second").focus();
</script></body></html>"""


def bare_window(title, x, y, w, hgt, page, before_load=None):
    """A transparent, undecorated GTK window of w x hgt at (x, y), kept above and off the task
    bar, holding only a web view of `page`; it prints LOADED once the page has loaded. Not
    shown yet. `before_load(view)` runs before the page is loaded. Returns the window, and a
    function that runs a script in the page."""
    import gi
    gi.require_version("Gdk", "3.0")
    gi.require_version("Gtk", "3.0")
    gi.require_version("WebKit2", "4.1")
    from gi.repository import Gdk, Gtk, WebKit2

    win = Gtk.Window(title=title)
    win.set_decorated(False)
    win.set_keep_above(True)
    win.set_skip_taskbar_hint(True)
    win.set_skip_pager_hint(True)
    win.set_default_size(w, hgt)
    win.move(x, y)
    visual = win.get_screen().get_rgba_visual()
    if visual is not None:
        win.set_visual(visual)
    win.set_app_paintable(True)
    view = WebKit2.WebView()
    if before_load is not None:
        before_load(view)
    view.set_background_color(Gdk.RGBA(0, 0, 0, 0))
    win.add(view)
    view.show()

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            print("LOADED", flush=True)

    view.connect("load-changed", loaded)
    view.load_html(page, "http://127.0.0.1/")
    return win, lambda script: view.evaluate_javascript(script, -1, None, None, None, None, None)


def window_process(asking):
    import gi
    gi.require_version("JavaScriptCore", "4.1")
    from gi.repository import JavaScriptCore

    def answer(_manager, value, reply):
        reply.return_value(JavaScriptCore.Value.new_string(value.get_context(), "{}"))
        return True

    def asks(view):
        content = view.get_user_content_manager()
        content.connect("script-message-with-reply-received::ask", answer)
        content.register_script_message_handler_with_reply("ask", None)

    win, run = bare_window(ASKING_TITLE if asking else TITLE, 400, 250, 480, 300, PAGE, asks)
    from gi.repository import GLib, Gtk

    def show(*_):
        win.show()
        win.present()
        run(f"opened({'true' if asking else 'false'})")
        return True

    def hide(*_):
        run("leaving()")
        GLib.timeout_add(200, lambda: win.hide() and False)
        return True

    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGUSR1, show)
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGUSR2, hide)
    win.show()
    Gtk.main()


class Window:
    """One bare window's process and what is known of it on screen."""

    def __init__(self, asking):
        self.asking = asking
        self.title = ASKING_TITLE if asking else TITLE
        self.child = subprocess.Popen([sys.executable, __file__, "--window"] +
                                      (["--asking"] if asking else []),
                                      stdout=subprocess.PIPE, text=True)
        self.wid = self.geo = self.ref = None
        self.rounds = []

    def hide(self, cr, x11):
        x11.events()
        os.kill(self.child.pid, signal.SIGUSR2)
        cr.wait_for(lambda: any(k == cr.X11.UNMAP_NOTIFY and wid == self.wid
                                for k, wid in x11.events()), 5)
        cr.settle(0.4)

    def learn(self, cr, x11):
        """The settled picture: shown, first box focused, over the caret's blink."""
        os.kill(self.child.pid, signal.SIGUSR1)
        cr.settle(1.5)
        grabs = []
        for _ in range(8):
            grabs.append(x11.grab(self.geo))
            cr.settle(0.2)
        self.ref = cr.Reference(grabs)
        self.hide(cr, x11)

    def show(self, cr, x11):
        """One show from hidden, timed into `rounds`, and the hide after it."""
        x11.events()
        empty = cr.Reference([x11.grab(self.geo)])
        t0 = time.monotonic()
        os.kill(self.child.pid, signal.SIGUSR1)
        mapped = None
        frames = cr.Frames(x11, self.geo, empty, self.ref)
        while time.monotonic() < t0 + 5 and frames.drawn is None:
            for kind, wid in x11.events():
                if kind == cr.X11.MAP_NOTIFY and wid == self.wid and mapped is None:
                    mapped = time.monotonic()
            if mapped is not None:
                frames.look()
            time.sleep(0.002)
        moments = (mapped, frames.first, frames.drawn)
        if None not in moments:
            self.rounds.append([(t - t0) * 1000 for t in moments])
        cr.settle(0.3)
        self.hide(cr, x11)

    def stop(self):
        self.child.terminate()
        self.child.wait(10)


def start(cr, h, x11):
    """The plain and the asking window, loaded, found, hidden and their settled pictures
    taken; None (with a line saying why) when they cannot be."""
    windows = [Window(False), Window(True)]
    if any(w.child.stdout.readline().strip() != "LOADED" for w in windows):
        print("# the bare window did not load its page; no figures")
        return stop(windows)
    cr.settle(1.0)
    for w in windows:
        found = next(iter(h.windows_named(w.title)), None)
        if found is None:
            print("# the bare window is not on screen; no figures")
            return stop(windows)
        w.wid, w.geo = int(found), h.geometry(found)
    # Both start shown: each is hidden before the other's settled picture is taken.
    for w in windows:
        w.hide(cr, x11)
    for w in windows:
        w.learn(cr, x11)
    return windows


def stop(windows):
    for w in windows:
        w.stop()
    return None


def report(cr, windows, shows):
    plain, asking = windows
    print(f"bare WebKitGTK window shown from hidden: {len(plain.rounds)} of {shows} shows, "
          f"{plain.geo[2]}x{plain.geo[3]}; ms after the signal")
    if not plain.rounds:
        return
    print(f"{'moment':<46}{'median':>8}{'p90':>8}{'min':>8}{'max':>8}")
    rows = [(label, [r[i] for r in plain.rounds]) for i, label in enumerate((
        "window mapped (MapNotify)",
        "first frame on screen (grab = not the screen)",
        "form drawn, first box focused (grab = settled)"))]
    if asking.rounds:
        rows.append(("asking first: 2 answers read, then drawn",
                     [r[2] for r in asking.rounds]))
    for label, xs in rows:
        print(f"{label:<46}{statistics.median(xs):>8.1f}{cr.p90(xs):>8.1f}"
              f"{min(xs):>8.1f}{max(xs):>8.1f}")


def main():
    import capture_ready as cr
    import harness as h

    shows = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    helpers = [subprocess.Popen(["xcompmgr"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)]
    windows = None
    try:
        x11 = cr.X11()
        windows = start(cr, h, x11)
        if windows is None:
            return
        for _ in range(shows):
            for w in windows:  # in turn, so both meet the same load
                w.show(cr, x11)
        report(cr, windows, shows)
    finally:
        if windows:
            stop(windows)
        for p in helpers:
            p.terminate()


if __name__ == "__main__":
    if sys.argv[1:2] == ["--window"]:
        window_process(sys.argv[2:3] == ["--asking"])
    else:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "tests", "e2e"))
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        main()
