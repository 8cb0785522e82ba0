#!/usr/bin/env python3
"""switch_timer.py ROUNDS SWITCHES DIR_A TITLE_A DIR_B TITLE_B: the drum-kit editor's instrument
switch timed in two programs (DIR/PROGRAM.exe, window TITLE), in turn, ROUNDS times, under the Wine
session of VELT_WINE_STATE. Each program gets four zones on instruments 1 and 2 (three presses of
"Add" on each), then SWITCHES clicks on "Instrument 2" and "Instrument 1" in turn, each through the
test inspector as BM_CLICK, which returns once the program has handled it; then as many clicks on
"Link L+R", which runs no code of the program: the cost of the click itself. Prints per program
the median milliseconds of a switch and of a bare click, and the ratios of A to B: of the switch,
and of the switch less the bare click (the program's own work). Needs VELT_BUILD."""
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "tests", "ui"))
from ui import UiSession  # noqa: E402

rounds, switches = int(sys.argv[1]), int(sys.argv[2])
programs = [(sys.argv[3], sys.argv[4]), (sys.argv[5], sys.argv[6])]


def buttons(session, title):
    """The program's buttons by text: the two radio buttons, Add and Link L+R."""
    found, inside = {}, False
    for w in session.windows():
        if w.top:
            inside = w.text == title
        elif inside and w.cls.lower() == "button":
            found.setdefault(w.text, w)
    return [found[t] for t in ("Instrument 1", "Instrument 2", "Add", "Link L+R")]


def timed(session, targets):
    """Milliseconds per click of the targets in turn, switches clicks in all."""
    start = time.monotonic()
    for k in range(switches):
        session.press_button(targets[k % len(targets)])
    return (time.monotonic() - start) * 1000 / switches


def once(exe, title):
    session = UiSession(exe, os.path.dirname(exe), timeout=3600)
    try:
        session.wait_window(title, timeout=300)
        first, second, add, link = buttons(session, title)
        for radio in (second, first):
            session.press_button(radio)
            for _ in range(3):
                session.press_button(add)
        return timed(session, (second, first)), timed(session, (link,))
    finally:
        session.kill()


times = {exe: ([], []) for exe, _ in programs}
for _ in range(rounds):
    for exe, title in programs:
        switch, bare = once(exe, title)
        times[exe][0].append(switch)
        times[exe][1].append(bare)
median = {exe: (statistics.median(s), statistics.median(b)) for exe, (s, b) in times.items()}
for exe, title in programs:
    print("%s (%s): switch %.1f ms, bare click %.1f ms (medians of %d rounds of %d)" %
          (os.path.basename(exe), title, median[exe][0], median[exe][1], rounds, switches))
(a_switch, a_bare), (b_switch, b_bare) = (median[exe] for exe, _ in programs)
print("ratio (switch %s / %s): %.2f" % (os.path.basename(programs[0][0]), os.path.basename(programs[1][0]),
                                        a_switch / b_switch))
print("ratio of the programs' own work (switch less bare click): %.2f" % ((a_switch - a_bare) / max(b_switch - b_bare, 0.01)))
