#!/usr/bin/env python3
"""dialogs.py: the real Open and Save dialogs, answered as a person would: typing a path and
pressing Return, pressing Escape, pressing Return on the name the dialog offers. The last answer is
a path of more than 256 bytes, which must reach the program whole. (Wine's own dialogs fail on
typed paths much longer than 260 bytes, so the test stays below that.)
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import RUN_SH, lines_of  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
display = dict(os.environ, DISPLAY=open(os.path.join(state, "display")).read().strip())


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=display, capture_output=True, text=True).stdout.split()


def answer(title, keys, text=None):
    """Waits for the dialog titled title, then types text (if any) and presses keys, again while
    the dialog stays open: on a busy machine a dialog may miss keys that come before it is ready."""
    deadline = time.time() + 60
    while time.time() < deadline:
        windows = xdotool("search", "--name", "^%s$" % title)
        if not windows:
            time.sleep(0.2)
            continue
        xdotool("windowfocus", windows[0])
        time.sleep(0.5)
        if text is not None:
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "5", text)
        xdotool("key", keys)
        # The next dialog may have the same title: this one must be gone before it is sought.
        gone = time.time() + 5
        while windows[0] in xdotool("search", "--name", "^%s$" % title) and time.time() < gone:
            time.sleep(0.2)
        if windows[0] not in xdotool("search", "--name", "^%s$" % title):
            return True
    return False


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


with tempfile.TemporaryDirectory(prefix="velt-dialogs-") as work:
    program = os.path.join(work, "dialogs.exe")
    subprocess.run([os.path.join(build, "veltc"), "build", os.path.join(here, "dialogs.velt"), "-o", program,
                    "--runtime", os.path.join(build, "target", "velt.exe")], check=True)
    with open(os.path.join(work, "kit.txt"), "w") as f:
        f.write("kit\n")
    # 262 bytes: past the 256 the dialogs once had room for, within what Wine's dialogs take typed
    deep = os.path.join(work, *[letter * 60 for letter in "def"])
    deep = os.path.join(deep, "g" * (262 - len(windows_path(os.path.join(deep, "x", "sample.wav"))) + 1))
    os.makedirs(deep)
    long_path = windows_path(os.path.join(deep, "sample.wav"))
    assert len(long_path) == 262
    env = dict(os.environ, VELT_MSGBOX_LOG=os.path.join(work, "messages.log"))
    run = subprocess.Popen([RUN_SH, state, "--timeout", "120", "dialogs.exe"], cwd=work, env=env)
    problems = []
    steps = [("Open", "Return", windows_path(os.path.join(work, "kit.txt"))), ("Open", "Escape", None),
             ("Save As", "Return", None), ("Save As", "Return", long_path)]
    for title, keys, text in steps:
        if not answer(title, keys, text):
            problems.append("no %s dialog appeared" % title)
            break
    code = run.wait()
    expected = ["open: kit.txt %d" % len(windows_path(os.path.join(work, "kit.txt"))), "cancelled: nil",
                "default: drums.txt %d" % len(windows_path(os.path.join(work, "drums.txt"))),
                "long: sample.wav %d" % len(long_path)]
    got = lines_of(os.path.join(work, "trace.log"))
    if got != expected:
        problems.append("trace.log %r, expected %r" % (got, expected))
    if code != 0:
        problems.append("exit code %d" % code)
    print("dialogs: " + ("ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
