#!/usr/bin/env python3
"""run_no_growth.py: the drum-kit editor out of the normal build (KX9.exe) kept busy for a long
while in one run under the Wine fixture: 1,000 instrument switches (the zone shown stored, the
other instrument shown, its zone list refilled) and 1,000 presses of Add and Remove (each
refilling the zone list). The editor's own buttons are pressed through the inspector; what the
process holds (GDI objects, live language objects, the runtime's heap, the process heaps) comes
from the runtime's usage report (VELT_USAGE_LOG) and must be, after each thousand, where it was
after the first ten of the same kind. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tests", "ui"))
from ui import UiSession, lines_of  # noqa: E402
from run_editor import Editor, check, windows_path  # noqa: E402

ZONES = 4  # of each of the two instruments switched between, so that each refill has rows to make
WARM_UP, LONG = 10, 1000


class Usage:
    """The usage reports the editor writes when asked."""

    def __init__(self, session, window, log):
        self.s, self.window, self.log = session, window, log

    def report(self):
        """{gdi, objects, heap, process-heap} as the editor has them now."""
        count = len(lines_of(self.log))
        self.s.post(self.window, "VeltUsageReport")
        end = time.time() + 60
        while len(lines_of(self.log)) <= count:
            check(time.time() < end, "no usage report within 60 s")
            time.sleep(0.2)
        line = lines_of(self.log)[count]
        return dict(field.split("=") for field in line.split())


def natives(ed, *names):
    """The native windows of controls, by name."""
    panes = ed.panes()
    return [ed.control(n, panes) for n in names]


def switches(s, ed, radios, n):
    """n instrument switches, alternately to instrument 2 and 1; ends on instrument 1 when n is even."""
    for k in range(n):
        s.press_button(radios[(k + 1) % 2])
    shown = ed.text("txtInstrumentName")
    check(shown == "Instrument %d" % (1 if n % 2 == 0 else 2), "after %d switches the editor shows %r" % (n, shown))


def refills(s, ed, add, remove, n):
    """n presses, alternately Add and Remove: the zone count goes up one and back."""
    for k in range(n):
        s.press_button(add if k % 2 == 0 else remove)


def unchanged(before, after, what):
    grown = ["%s %s -> %s" % (k, before[k], after[k]) for k in before if before[k] != after[k]]
    check(not grown, "%s changed what the editor holds: %s" % (what, ", ".join(grown)))


def main():
    build = os.environ["VELT_BUILD"]
    with tempfile.TemporaryDirectory(prefix="velt-kx9-growth-") as work:
        shutil.copy(os.path.join(build, "KX9.exe"), work)
        log = os.path.join(work, "usage.log")
        os.environ["VELT_USAGE_LOG"] = windows_path(log)
        session = UiSession(os.path.join(work, "KX9.exe"), work, timeout=1100)
        step = "start"
        try:
            ed = Editor(session)
            usage = Usage(session, ed.main, log)
            radio1, radio2, add, remove = natives(ed, "RadioButton1", "RadioButton2", "PushButton9", "PushButton10")
            step = "zones"
            for radio in (radio2, radio1):  # ends on instrument 1
                session.press_button(radio)
                for _ in range(ZONES - 1):
                    session.press_button(add)
            for what, run in [("instrument switches", lambda n: switches(session, ed, (radio1, radio2), n)),
                              ("presses of Add and Remove", lambda n: refills(session, ed, add, remove, n))]:
                step = what
                run(WARM_UP)
                first = usage.report()
                check(all(int(v) > 0 for v in first.values()), "a usage report without counts: %r" % first)
                started = time.time()
                run(LONG)
                last = usage.report()
                print("%d %s in %.0f s: %r, after the first %d: %r" % (LONG, what, time.time() - started, last,
                                                                       WARM_UP, first))
                unchanged(first, last, "%d %s" % (LONG, what))
            step = "quit"
            session.press_button(natives(ed, "PushButton4")[0])
            code = session.finish()
            check(code == 0, "exit code %d" % code)
            messages = lines_of(os.path.join(work, "messages.log"))
            check(messages == [], "messages: %r" % messages)
        except AssertionError as e:
            print("kx9 no growth: FAILED in %s: %s" % (step, e))
            return 1
        finally:
            session.kill()
        print("kx9 no growth: ok")
        return 0


sys.exit(main())
