#!/usr/bin/env python3
"""window_shown_timer.py STATE ROUNDS EXE_A TITLE_A EXE_B TITLE_B: starts each program in turn,
ROUNDS times, under the Wine session of STATE (tests/wine/start.sh), and measures the time from
the start to its top-level window titled TITLE being shown on the X display (polled every 10 ms);
the program is then ended. Prints each program's fastest and median time in milliseconds and the
ratio of A's median to B's."""
import os
import signal
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
run_sh = os.path.join(os.path.dirname(here), "tests", "wine", "run.sh")
state, rounds = sys.argv[1], int(sys.argv[2])
programs = [(sys.argv[3], sys.argv[4]), (sys.argv[5], sys.argv[6])]
env = dict(os.environ)
with open(os.path.join(state, "display")) as f:
    env["DISPLAY"] = f.read().strip()


def shown(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title], env=env,
                         capture_output=True, text=True).stdout
    return bool(out.split())


def once(exe, title):
    start = time.monotonic()
    proc = subprocess.Popen([run_sh, state, "--timeout", "120", os.path.basename(exe)], cwd=os.path.dirname(exe),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while not shown(title):
            if proc.poll() is not None or time.monotonic() - start > 120:
                raise SystemExit("%s ended or did not show %r" % (exe, title))
            time.sleep(0.01)
        return (time.monotonic() - start) * 1000
    finally:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        while shown(title):  # its window goes with the Wine process
            time.sleep(0.05)


times = {exe: [] for exe, _ in programs}
for _ in range(rounds):
    for exe, title in programs:
        times[exe].append(once(exe, title))
for exe, title in programs:
    t = times[exe]
    print("%s (%s): fastest %.0f ms, median %.0f ms" % (os.path.basename(exe), title, min(t), statistics.median(t)))
a, b = (statistics.median(times[exe]) for exe, _ in programs)
print("ratio (median %s / %s): %.2f" % (os.path.basename(programs[0][0]), os.path.basename(programs[1][0]), a / b))
