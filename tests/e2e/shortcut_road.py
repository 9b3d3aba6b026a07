"""The capture shortcut changed in the capture window's settings view, as a user does it: the
new combination brings up the window and the old one no longer does; one that another program
holds is refused and the old one keeps working. Run from suite.py."""
import json
import pathlib
import subprocess
import sys
import time

import harness as h

CAPTURE = "Quick capture"
SHORTCUT = "Quick capture shortcut"  # the settings button's and the shortcut field's label
FAILED = ("This shortcut is unavailable or invalid. Choose another in capture settings; "
          "the tray still works.")

# Key names the settings view records from keyboard codes, each registered on the X server.
KEY_NAMES = (["A", "Z", "0", "9", "Space", "Enter", "Escape", "Backspace", "Tab", "ArrowUp",
              "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown",
              "Insert", "Delete", "Minus", "Equal", "BracketLeft", "BracketRight", "Backslash",
              "Semicolon", "Quote", "Backquote", "Comma", "Period", "Slash", "IntlBackslash",
              "ContextMenu", "PrintScreen", "ScrollLock", "Pause", "NumpadAdd",
              "NumpadSubtract", "NumpadMultiply", "NumpadDivide", "NumpadDecimal",
              "NumpadEnter", "AudioVolumeUp", "MediaPlayPause"] +
             [f"F{n}" for n in range(1, 25)] + [f"Numpad{n}" for n in range(10)])


def stored_shortcut(env):
    path = pathlib.Path(env["XDG_DATA_HOME"]) / "app.tolvane.planner" / "quick-capture.json"
    try:
        return json.loads(path.read_text()).get("shortcut")
    except (OSError, ValueError):
        return None


def node(nodes, role, name):
    return next((n for n in nodes if n.role == role and n.name == name), None)


def title_focused(nodes):
    box = node(nodes, "entry", "Task name")
    return bool(box and box.focused)


def keys(*names):
    """Presses the keys in order; after a Tab the next key waits for the focus to move, as it
    belongs where the focus went. Each caller waits for the effect of the others."""
    for name in names:
        if name in ("Tab", "shift+Tab"):
            h.press_moving_focus(CAPTURE, name)
        else:
            h.sh("xdotool", "key", name)


def shows_capture(combo, timeout=20):
    keys(combo)
    shown = h.wait_until(lambda: h.viewable_named(CAPTURE), timeout)
    return shown, h.wait_page(CAPTURE, title_focused, 30) if shown else []


def hide():
    keys("Escape")
    return h.wait_until(lambda: not h.viewable_named(CAPTURE), 20)


def open_settings():
    """From the focused title box, by keyboard: Shift+Tab twice reaches the settings button,
    which is pressed once it has the focus."""
    keys("shift+Tab", "shift+Tab")
    h.wait_page(CAPTURE, lambda ns: any(n.focused and n.role == "push button" and
                                        n.name == SHORTCUT for n in ns), 30)
    keys("Return")
    return h.wait_page(CAPTURE, lambda ns: (f := node(ns, "entry", SHORTCUT)) is not None and
                       f.sensitive, 30)


def record(combo):
    """Back button has the focus: Tab twice reaches the field; the combination is pressed there."""
    keys("Tab", "Tab", combo)


def field_text(nodes):
    f = node(nodes, "entry", SHORTCUT)
    return f.text if f else None


def run(planner, check, quit_program, binary, work):
    planner.reset()
    env = h.make_env(work / "shortcut")
    proc = h.launch(binary, env, log=work / "shortcut.log")
    if not check("shortcut road: the planner page listens",
                 planner.wait_for(lambda r: r["kind"] == "listening", 90) is not None):
        quit_program(proc, env)
        return
    spawned = []
    try:
        steps(planner, check, env, work, spawned)
        super_steps(planner, check, env, proc)
    finally:
        for p in spawned:
            p.terminate()
            p.wait(20)
        rc = quit_program(proc, env)
    check("shortcut road: Ctrl+Q, left alone by the planner page, quits with status 0", rc == 0,
          f"rc={rc}")


def steps(planner, check, env, work, spawned):
    now = int(time.time() * 1000)
    account = {"id": "u-short", "name": "Kai", "locale": "en", "timezone": "Europe/Berlin",
               "expiresAt": now + 86400000, "lists": []}
    planner.call("set_capture_account", {"account": account})

    refused = []
    for name in KEY_NAMES:
        r = planner.call("set_capture_shortcut", {"shortcut": f"Control+Alt+{name}"})
        if not (r and r["ok"]):
            refused.append((name, r and r.get("error")))
    r = planner.call("set_capture_shortcut", {"shortcut": "Control+Shift+A"})
    check("every key name the settings view records registers on X (with Control+Alt)",
          not refused and r and r["ok"], f"{refused} {r}")

    shown, nodes = shows_capture("ctrl+shift+a")
    if not check("shortcut road: Ctrl+Shift+A shows the form", shown and title_focused(nodes),
                 str(nodes)):
        return
    nodes = open_settings()
    check("the settings button opens the settings view with the stored shortcut",
          field_text(nodes) == "Ctrl Shift A" and
          node(nodes, "push button", "Back") is not None, str(nodes))
    record("ctrl+alt+k")
    nodes = h.wait_page(CAPTURE, lambda ns: field_text(ns) == "Ctrl Alt K", 20)
    check("the pressed combination is recorded in the field", field_text(nodes) == "Ctrl Alt K",
          str(nodes))
    shot = work / "shortcut-settings.png"
    h.sh("import", "-window", "root", str(shot), timeout=20)
    print(f"# screenshot of the settings view: {shot}")
    keys("Tab", "Tab", "Return")  # Cancel, then Save
    nodes = h.wait_page(CAPTURE, title_focused, 30)
    check("Save leaves the settings view for the form", title_focused(nodes), str(nodes))
    check("quick-capture.json holds the new shortcut",
          h.wait_until(lambda: stored_shortcut(env) == "Control+Alt+K", 5), stored_shortcut(env))
    r = planner.call("capture_shortcut")
    check("capture_shortcut answers the new shortcut, available",
          r and r["ok"] and r["value"] == {"available": True, "shortcut": "Control+Alt+K"}, str(r))
    check("shortcut road: Escape hides the window", hide())

    shown, _ = shows_capture("ctrl+shift+a", timeout=3)
    check("the old combination no longer shows the capture window", not shown)
    if shown:
        hide()
    shown, nodes = shows_capture("ctrl+alt+k")
    check("the new combination shows the capture window", shown and title_focused(nodes),
          str(nodes))

    # A combination another program holds: recorded first, grabbed, then saved.
    nodes = open_settings()
    record("ctrl+alt+j")
    h.wait_page(CAPTURE, lambda ns: field_text(ns) == "Ctrl Alt J", 20)
    grabber = subprocess.Popen([sys.executable, str(h.HERE / "grab_key.py"), "j"],
                               stdout=subprocess.PIPE, text=True)
    spawned.append(grabber)
    check("a helper X client holds Ctrl+Alt+J", grabber.stdout.readline().strip() == "grabbed")
    keys("Tab", "Tab", "Return")
    nodes = h.wait_page(CAPTURE, lambda ns: any(n.text == FAILED for n in ns), 30)
    check("a held combination shows desktop.shortcutFailed and keeps the settings view",
          any(n.text == FAILED for n in nodes) and field_text(nodes) == "Ctrl Alt J",
          str(nodes))
    check("the stored shortcut stays as it was", stored_shortcut(env) == "Control+Alt+K",
          stored_shortcut(env))
    keys("Escape")  # the focus is on Save: the view is left
    nodes = h.wait_page(CAPTURE, title_focused, 30)
    check("Escape outside the field leaves the settings view", title_focused(nodes), str(nodes))
    check("shortcut road: Escape hides the window again", hide())
    shown, _ = shows_capture("ctrl+alt+k")
    check("after the refusal the old combination still shows the capture window", shown)
    if shown:
        hide()


def focused_button(nodes):
    f = next((n for n in nodes if n.focused and n.role == "push button"), None)
    return f.name if f else None


def super_steps(planner, check, env, proc):
    """The Windows (Super) key, which WebKitGTK reports by code only, and the window's own
    Ctrl+Q and Ctrl+W, in the field that records."""
    shown, _ = shows_capture("ctrl+alt+k")
    if not check("shortcut road: Ctrl+Alt+K shows the form again", shown):
        return
    open_settings()
    keys("Tab", "Tab", "ctrl+w", "ctrl+q")
    nodes = h.wait_page(CAPTURE, lambda ns: field_text(ns) == "Ctrl Q", 5)
    check("Ctrl+W and Ctrl+Q while the field records are recorded and go no further",
          field_text(nodes) == "Ctrl Q" and h.viewable_named(CAPTURE) and proc.poll() is None,
          f"{field_text(nodes)} running={proc.poll() is None}")
    keys("super+k")
    nodes = h.wait_page(CAPTURE, lambda ns: field_text(ns) == "Win K", 5)
    check("Super+K records as Win K", field_text(nodes) == "Win K", str(nodes))
    # Super alone, Control+Super, and keys without a usable code change nothing; Tab to
    # Cancel is the sign that they were all handled.
    keys("super", "ctrl+super", "F13", "ISO_Level3_Shift", "Tab")
    nodes = h.wait_page(CAPTURE, lambda ns: focused_button(ns) == "Cancel", 5)
    check("Super alone, Control+Super, F13 and AltGr leave the recorded Win K",
          focused_button(nodes) == "Cancel" and field_text(nodes) == "Win K", str(nodes))
    keys("Tab", "Return")
    nodes = h.wait_page(CAPTURE, title_focused, 10)
    check("Save takes Win K and leaves the settings view", title_focused(nodes), str(nodes))
    check("quick-capture.json holds Command+K",
          h.wait_until(lambda: stored_shortcut(env) == "Command+K", 5), stored_shortcut(env))
    check("shortcut road: Escape hides the window after the Super save", hide())
    shown, nodes = shows_capture("super+k")
    check("Super+K shows the capture window", shown and title_focused(nodes), str(nodes))
    if shown:
        hide()
