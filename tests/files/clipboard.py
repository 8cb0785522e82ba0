#!/usr/bin/env python3
"""clipboard.py: the clipboard between programs. clipboard.velt runs once and leaves text on the
clipboard (its object is destroyed, which closes the clipboard); a second program
(clipboard_tool.exe) reads that text and puts its own; clipboard.velt runs again and reads it.
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import RUN_SH, check_run  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]

with tempfile.TemporaryDirectory(prefix="velt-clipboard-") as work:
    program = os.path.join(work, "clipboard.exe")
    subprocess.run([os.path.join(build, "veltc"), "build", os.path.join(here, "clipboard.velt"), "-o", program,
                    "--runtime", os.path.join(build, "target", "velt.exe")], check=True)
    tool = os.path.join(work, "clipboard_tool.exe")
    subprocess.run(["cp", os.path.join(build, "target", "clipboard_tool.exe"), tool], check=True)

    def tool_run(*args):
        return subprocess.run([RUN_SH, state, "clipboard_tool.exe", *args], cwd=work).returncode

    problems = check_run(state, program, work, {"exit": 0, "message": [], "trace": [
        "one object: second yes typed", "two objects: ab no yes"]})
    if tool_run("get", "got.txt") != 0:
        problems.append("the other program could not read the clipboard")
    got = open(os.path.join(work, "got.txt"), "rb").read() if os.path.exists(os.path.join(work, "got.txt")) else b""
    if got != b"for the other program":
        problems.append("the other program read %r" % got)
    if tool_run("set", "from the other program") != 0:
        problems.append("the other program could not write the clipboard")
    os.remove(os.path.join(work, "trace.log"))
    open(os.path.join(work, "helper.txt"), "w").close()
    problems += check_run(state, program, work, {"exit": 0, "message": [], "trace": ["read: from the other program picture 3 x 2"]})
    print("clipboard: " + ("ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
