#!/usr/bin/env python3
"""save.py: saving over a file under Wine. save.velt is refused the files it cannot write, with
the system's reasons; then it starts a save over kit.txt and is killed in the middle: the old
kit.txt must be untouched, and the unfinished new file lies beside it.
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import RUN_SH, lines_of  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
expected = ["locked: 5 Access denied.", "nowhere: 3", "writing"]


def program_pids(work):
    """Processes running save.exe from this test's folder."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            command = open("/proc/%s/cmdline" % entry, "rb").read().replace(b"\0", b" ").decode("latin-1")
            cwd = os.readlink("/proc/%s/cwd" % entry)
        except OSError:
            continue
        if "save.exe" in command and cwd == work and "run.sh" not in command and "timeout" not in command:
            pids.append(int(entry))
    return pids


with tempfile.TemporaryDirectory(prefix="velt-save-") as work:
    program = os.path.join(work, "save.exe")
    subprocess.run([os.path.join(build, "veltc"), "build", os.path.join(here, "save.velt"), "-o", program,
                    "--runtime", os.path.join(build, "target", "velt.exe")], check=True)
    with open(os.path.join(work, "kit.txt"), "wb") as f:
        f.write(b"old kit\r\n")
    os.mkdir(os.path.join(work, "locked.txt"))  # a folder in the way (file permissions do not stop root)
    env = dict(os.environ, VELT_MSGBOX_LOG=os.path.join(work, "messages.log"))
    run = subprocess.Popen([RUN_SH, state, "--timeout", "60", "save.exe"], cwd=work, env=env)
    problems = []
    deadline = time.time() + 50
    while time.time() < deadline and "writing" not in lines_of(os.path.join(work, "trace.log")):
        time.sleep(0.2)
    killed = program_pids(work)
    for pid in killed:
        os.kill(pid, signal.SIGKILL)
    run.wait()
    if not killed:
        problems.append("the program was not found running")
    if lines_of(os.path.join(work, "trace.log")) != expected:
        problems.append("trace.log %r, expected %r" % (lines_of(os.path.join(work, "trace.log")), expected))
    old = open(os.path.join(work, "kit.txt"), "rb").read()
    if old != b"old kit\r\n":
        problems.append("kit.txt now holds %r..." % old[:40])
    unfinished = [p for p in glob.glob(os.path.join(work, "*")) if os.path.basename(p).lower().startswith("vtt")]
    if len(unfinished) != 1 or os.path.getsize(unfinished[0]) == 0:
        problems.append("expected one unfinished new file beside kit.txt, found %r" % unfinished)
    print("save: " + ("ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
