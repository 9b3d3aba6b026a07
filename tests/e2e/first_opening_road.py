"""The capture window's openings in the real program: the first show after launch, where the
page lays out for the first time, draws the empty title box one line high and sizes the window
to its card; every show ends centred for the size it is shown at, also when an opening changes
the card's height and after a grown window was moved. Run from suite.py."""
import harness as h
import inspector

CAPTURE = "Quick capture"
SCREEN = (1280, 800)  # run.sh's Xvfb screen; no panels, so the work area is all of it

PAGE_SIZES = """(() => {
  const box = document.querySelector(".composer-title");
  const card = document.querySelector(".desktop-capture");
  return { box: box ? box.getBoundingClientRect().height : null,
           card: card ? Math.ceil(card.getBoundingClientRect().height) : null };
})()"""
CLICK = "document.querySelector(%r).click()"
# True once the popovers' warm-up has had time to end: it starts a second after the load and
# takes a few milliseconds a popover.
WARMED_UP = """(() => { const nav = performance.getEntriesByType("navigation")[0];
  return !!nav && nav.loadEventEnd > 0 && performance.now() > nav.loadEventEnd + 2500; })()"""
FORM_STATE = """({ focused: document.activeElement && document.activeElement.className,
  popovers: document.querySelectorAll(".property-popover").length })"""
FOCUSED = ("Array.prototype.indexOf.call(document.getElementsByTagName('*'), "
           "document.activeElement)")



def settled(quiet=2.0, timeout=20):
    """The window's geometry once it is 480 wide (the page's width; it opens wider) and has
    not changed for `quiet` seconds."""
    return h.capture_sized_to_card(quiet, timeout)


def centred(geo):
    if not geo:
        return False
    x, y, w, hgt = geo
    return (x, y) == ((SCREEN[0] - w) // 2, (SCREEN[1] - hgt) // 2)


def show():
    h.sh("xdotool", "key", "ctrl+shift+a")
    return h.wait_until(lambda: h.capture_geometry() is not None, 20)


def hidden():
    return h.wait_until(lambda: h.capture_geometry() is None, 20)


def run(planner, check, quit_program, binary, work):
    planner.reset()
    env = h.make_env(work / "first-opening")
    port = inspector.enable(env)
    proc = h.launch(binary, env, log=work / "first-opening.log")
    page = None
    try:
        try:
            # The capture page loads at start, hidden; nothing of it is shown before the test.
            page = inspector.Page(port, "app://localhost/", timeout=60)
        except (inspector.InspectorError, OSError) as e:
            check("first opening: the inspector reaches the capture page", False, repr(e))
            return
        steps(check, page)
    finally:
        if page:
            page.close()
        quit_program(proc, env)


def steps(check, page):
    # The form is built in the hidden window, where it has no width, before the first show.
    h.wait_until(lambda: (page.evaluate(PAGE_SIZES) or {}).get("box") is not None, 30)
    shown = show()
    geo = settled()
    sizes = page.evaluate(PAGE_SIZES) or {}
    check("first show: the empty title box is one line (26 px) high and the window has the "
          "card's height", shown and sizes.get("box") == 26 and geo and geo[3] == sizes.get("card"),
          f"{sizes} {geo}")
    check("first show: the window is centred for the size it is shown at", centred(geo), str(geo))
    # The popovers' warm-up (a second after the load, most often while this first show is up)
    # leaves the focus, the form and the window as they were.
    h.wait_until(lambda: page.evaluate(WARMED_UP), 30)
    after = page.evaluate(FORM_STATE) or {}
    check("first show: after the popovers' warm-up the title keeps the focus, no popover is in "
          "the page and the window keeps its size",
          page.evaluate(WARMED_UP) and after.get("focused") == "composer-title" and
          after.get("popovers") == 0 and h.capture_geometry() == geo, f"{after} {geo}")

    # A popover grows the window; the window manager moves it; it closes and the window hides.
    h.sh("xdotool", "type", "--delay", "40", "Plan")
    for key in ("Tab", "Tab"):  # the next key belongs where the focus went
        before = page.evaluate(FOCUSED)
        h.sh("xdotool", "key", key)
        h.wait_until(lambda: page.evaluate(FOCUSED) != before, 20)
    h.sh("xdotool", "key", "Return")
    grown = h.wait_until(lambda: (h.capture_geometry() or (0, 0, 0, 0))[3] >= 560, 20)
    ids = [w for w in h.windows_named(CAPTURE) if h.is_viewable(w)]
    if ids:
        h.sh("xdotool", "windowmove", ids[0], "40", "20")
    moved = h.wait_until(lambda: (h.capture_geometry() or (0, 0))[:2] == (40, 20), 20)
    h.sh("xdotool", "key", "Escape")
    h.wait_until(lambda: (h.capture_geometry() or (0, 0, 0, 0))[3] < 560, 20)
    h.sh("xdotool", "key", "Escape")
    gone = hidden()
    shown = show()
    geo = settled()
    check("a show after the grown window was moved is centred for its size",
          grown and moved and gone and shown and centred(geo), f"{grown} {moved} {geo}")

    # The settings view is left by the next opening, which gives the card another height.
    page.evaluate(CLICK % ".desktop-capture-settings")
    h.wait_until(lambda: (page.evaluate(PAGE_SIZES) or {}).get("box") is None, 20)
    settings = settled()
    page.evaluate(CLICK % ".desktop-capture-close")
    gone = hidden()
    shown = show()
    geo = settled()
    sizes = page.evaluate(PAGE_SIZES) or {}
    check("a show that leaves the settings view is centred for the form's size",
          gone and shown and sizes.get("box") is not None and geo and settings and
          geo[3] != settings[3] and geo[3] == sizes.get("card") and centred(geo),
          f"settings {settings}, form {geo} {sizes}")
    h.sh("xdotool", "key", "Escape")
    hidden()
