"""The property bar in the real program, by keyboard alone: a day and a priority chosen in
their popovers reach quick-capture.json. The capture form is in German (the account's
locale); its title box is focused and empty when this starts."""
import datetime
import json
import zoneinfo

import harness as h

CAPTURE = "Quick capture"


def focused(nodes):
    return next((n for n in nodes if n.focused), None)


def wait_focus(pred, timeout=5):
    nodes = h.wait_page(CAPTURE, lambda ns: bool(focused(ns) and pred(focused(ns))), timeout)
    return focused(nodes)


def keys(*names):
    h.press_moving_focus(CAPTURE, *names)


def window_height():
    ids = [w for w in h.windows_named(CAPTURE) if h.is_viewable(w)]
    geo = h.geometry(ids[0]) if ids else None
    return geo[3] if geo else None


def bar_steps(check, store_file, user):
    title = "Steuererklärung abgeben"
    typed = h.type_checked(lambda: next((n.text for n in h.page_nodes(CAPTURE)
                                         if n.role == "entry" and n.focused), None), title)
    check("bar: the title is typed in the focused title box", typed)
    before = window_height()
    keys("Tab", "Tab")
    chip = wait_focus(lambda n: n.name.startswith("Datum: Ungeplant"))
    check("bar: Tab from the notes reaches the date chip", chip is not None, str(chip))
    keys("Return")
    option = wait_focus(lambda n: n.name == "Heute" or n.text == "Heute")
    check("bar: Enter opens the date popover with the focus on its first choice",
          option is not None, str(option))
    grown = h.wait_until(lambda: (window_height() or 0) >= 560, 20)
    check("bar: the window grows to at least 560 while the popover is open",
          grown, f"{before} -> {window_height()}")
    keys("Tab", "Return")
    chip = wait_focus(lambda n: n.name.startswith("Datum: Morgen"))
    check("bar: choosing Morgen closes the popover and returns the focus to the date chip",
          chip is not None, str(chip))
    shrunk = h.wait_until(lambda: window_height() == before, 20)
    check("bar: the window shrinks back to the card once the popover closes",
          shrunk, f"{before} -> {window_height()}")

    keys("Tab", "Tab", "Tab")  # time, duration, priority
    chip = wait_focus(lambda n: n.name.startswith("Priorität:"))
    keys("Return")
    wait_focus(lambda n: "Keine" in (n.name or n.text or ""))
    keys("Tab", "Tab", "Return")  # urgent, high
    chip = wait_focus(lambda n: n.name.startswith("Priorität: Hoch"))
    check("bar: the priority chosen by keyboard shows on its chip", chip is not None, str(chip))

    keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    box = wait_focus(lambda n: n.role == "entry" and n.text == title)
    check("bar: Shift+Tab leads back to the title", box is not None, str(box))
    h.sh("xdotool", "key", "Return")  # submits: the window hides, the focus stays
    h.wait_until(lambda: not h.viewable_named(CAPTURE), 20)
    tomorrow = (datetime.datetime.now(zoneinfo.ZoneInfo("Europe/Berlin")).date() +
                datetime.timedelta(days=1)).isoformat()
    try:
        caps = json.loads(store_file.read_text()).get("captures") or []
    except (OSError, ValueError):
        caps = []
    task = next((c["task"] for c in caps if c["userId"] == user and c["task"].get("title") == title),
                {})
    check("bar: quick-capture.json holds the day and priority chosen in the bar",
          task.get("day") == tomorrow and task.get("priority") == "high", str(caps))
    return task.get("id")
