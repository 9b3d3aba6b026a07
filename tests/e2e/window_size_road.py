"""Window sizes from the capture page, the only page allowed to set its window's size, called
through the page's own bridge object by a script the remote inspector runs in the page. Sizes
the window system cannot show (beyond X11's sides or the screen's) are refused with the
bridge's text and leave the window as it was; the screen's own size is taken, drawn, and
ends nothing; a later ordinary size still takes effect. Run from suite.py."""
import json

import harness as h
import inspector

CAPTURE = "Quick capture"
COMMAND = "plugin:window|set_size"
NOT_A_SIDE = "expected a non-negative number"


def beyond(side):
    return f"expected a window side of at most {side} device pixels"


def refused_sizes(width, height):
    """Arguments as the page writes them (JSON.stringify: non-finite numbers become null), and
    the refusal: (key, what the bridge read, what it expected), on a screen of width×height."""
    wide, tall = beyond(width), beyond(height)
    return [
        (f"{{ width: {width + 1}, height: 300 }}", ("width", f"integer `{width + 1}`", wide)),
        (f"{{ width: 480, height: {height + 1} }}", ("height", f"integer `{height + 1}`", tall)),
        (f"{{ width: {width}.5, height: 300 }}", ("width", f"floating point `{width}.5`", wide)),
        ("{ width: 32768, height: 300 }", ("width", "integer `32768`", wide)),
        ("{ width: 480, height: 32768 }", ("height", "integer `32768`", tall)),
        ("{ width: 2147483647, height: 300 }", ("width", "integer `2147483647`", wide)),
        ("{ width: 480, height: 1e12 }", ("height", "integer `1000000000000`", tall)),
        ("{ width: 1e300, height: 300 }", ("width", "floating point `1e300`", wide)),
        ("{ width: Infinity, height: 300 }", ("width", "null", NOT_A_SIDE)),
        ("{ width: 480, height: NaN }", ("height", "null", NOT_A_SIDE)),
        ("{ width: -1, height: 300 }", ("width", "integer `-1`", NOT_A_SIDE)),
        ("{ width: 480, height: -0.5 }", ("height", "floating point `-0.5`", NOT_A_SIDE)),
        ("{ width: 32767, height: 32767 }", ("width", "integer `32767`", wide)),
    ]

# set_size, then whether a frame was drawn at exactly that size within 5 s. The page sizes
# the window back to its card soon after, so the size is looked for from inside the page.
SET_AND_DRAW = """(async () => {
  const want = %s;
  const drawn = new Promise(done => {
    const look = () => innerWidth === want.width && innerHeight === want.height
      ? done(true) : requestAnimationFrame(look);
    requestAnimationFrame(look);
  });
  let answer;
  try {
    answer = { ok: true, value: await window.__TOLVANE_BRIDGE__.invoke(%s, want) };
  } catch (e) {
    return { ok: false, error: String(e) };
  }
  const late = new Promise(done => setTimeout(() => done(false), 5000));
  return { ...answer, drawn: await Promise.race([drawn, late]) };
})()"""

SET_SIZE = """(async () => {
  try {
    return { ok: true, value: await window.__TOLVANE_BRIDGE__.invoke(%s, %s) };
  } catch (e) {
    return { ok: false, error: String(e) };
  }
})()"""


def set_size(page, args):
    """The page's answer to set_size; a page that no longer answers counts as a wrong one."""
    try:
        return page.evaluate(SET_SIZE % (json.dumps(COMMAND), args))
    except inspector.InspectorError as e:
        return {"no answer": repr(e)}


def refusal(key, read, expected):
    kind = "invalid type" if expected == NOT_A_SIDE else "invalid value"
    return f"invalid args `{key}` for command `{COMMAND}`: {kind}: {read}, {expected}"


def screen_size():
    """(width, height) of the X screen: Xvfb's one monitor."""
    sides = h.sh("xdotool", "getdisplaygeometry").split()
    return (int(sides[0]), int(sides[1])) if len(sides) == 2 else None



def sized_to_card(quiet=3.0, timeout=15):
    """Waits until the page has sized the window to its card (480 wide; it opens wider) and
    the size has then held for `quiet` seconds: the card can still change height at first."""
    return h.capture_sized_to_card(quiet, timeout)


def run(planner, check, quit_program, binary, work):
    planner.reset()
    env = h.make_env(work / "window-size")
    port = inspector.enable(env)
    proc = h.launch(binary, env, log=work / "window-size.log")
    if not check("window size road: the planner page listens",
                 planner.wait_for(lambda r: r["kind"] == "listening", 90) is not None):
        quit_program(proc, env)
        return
    page = None
    try:
        h.sh("xdotool", "key", "ctrl+shift+a")
        shown = h.wait_until(lambda: h.viewable_named(CAPTURE), 20)
        sized_to_card()
        try:
            page = inspector.Page(port, "app://localhost/")
        except (inspector.InspectorError, OSError) as e:
            check("window size road: the inspector reaches the capture page", False, repr(e))
            return
        steps(check, page, shown, proc)
    finally:
        if page:
            page.close()
        h.sh("xdotool", "key", "Escape")
        quit_program(proc, env)


def steps(check, page, shown, proc):
    screen = screen_size()
    if not check("window size road: the screen's size is known", screen is not None):
        return
    before = h.capture_geometry()
    wrong = []
    for args, (key, read, expected) in refused_sizes(*screen):
        got = set_size(page, args)
        want = {"ok": False, "error": refusal(key, read, expected)}
        if got != want:
            wrong.append((args, got))
    # A refused size answers before any resize it might wrongly ask for reaches the window
    # system (GTK sends it from a later frame), and no later step is ordered after that: the
    # window is given a deadline to keep its geometry.
    h.wait_until(lambda: h.capture_geometry() != before, 2.0)
    after = h.capture_geometry()
    check("set_size from the capture page refuses every side the window system cannot hold, "
          "with the bridge's text", shown and not wrong, str(wrong))
    check("the refused sizes leave the capture window as it was",
          before is not None and after == before, f"{before} -> {after}")

    got = set_size(page, "{ width: 480, height: 300 }")
    sized = h.wait_until(lambda: (h.capture_geometry() or (0, 0, 0, 0))[2:] == (480, 300), 20)
    check("after them, set_size 480×300 resolves null and the window is 480×300",
          got == {"ok": True, "value": None} and sized, f"{got} {h.capture_geometry()}")

    largest = json.dumps({"width": screen[0], "height": screen[1]})
    try:
        got = page.evaluate(SET_AND_DRAW % (largest, json.dumps(COMMAND)))
    except inspector.InspectorError as e:
        got = {"no answer": repr(e)}
    check(f"set_size {screen[0]}×{screen[1]}, the screen's size, resolves null and the page "
          "draws at it", got == {"ok": True, "value": None, "drawn": True}, str(got))
    try:
        answers = page.evaluate("1 + 1") == 2
    except inspector.InspectorError:
        answers = False
    check("after the screen's size the page answers and the program runs on",
          answers and proc.poll() is None, f"rc={proc.poll()}")
