#!/usr/bin/env python3
"""command_line.py: veltc as a person types it: `build` without -o writes the program beside the
project (a file's or a folder's name with .exe), `--version` answers, and `run` compiles to a
temporary program, runs it under Wine in the current folder with the arguments given, passes its
exit code back and leaves nothing behind. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import glob
import os
import subprocess
import sys
import tempfile

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
veltc = os.path.join(build, "veltc")
runtime = ["--runtime", os.path.join(build, "target", "velt.exe")]

PROGRAM = """Module Program
  Declare Sub ExitProcess Lib "kernel32" (code As Integer)
  Sub Main()
    Trace "ran"
    ExitProcess 7
  End Sub
End Module
"""

problems = []


def check(condition, text):
    if not condition:
        problems.append(text)


with tempfile.TemporaryDirectory(prefix="velt-command-line-") as work:
    with open(os.path.join(work, "hello.velt"), "w") as f:
        f.write(PROGRAM)
    os.mkdir(os.path.join(work, "kit"))
    with open(os.path.join(work, "kit", "main.velt"), "w") as f:
        f.write(PROGRAM)

    built = subprocess.run([veltc, "build", "hello.velt"] + runtime, cwd=work, capture_output=True, text=True)
    check(built.returncode == 0 and os.path.exists(os.path.join(work, "hello.exe")),
          "build hello.velt: exit %d, %s; hello.exe %s" % (built.returncode, built.stderr.strip(),
                                                          "made" if os.path.exists(os.path.join(work, "hello.exe")) else "missing"))
    built = subprocess.run([veltc, "build", "kit/"] + runtime, cwd=work, capture_output=True, text=True)
    check(built.returncode == 0 and os.path.exists(os.path.join(work, "kit.exe")),
          "build kit/: exit %d, %s; kit.exe missing" % (built.returncode, built.stderr.strip()))

    version = subprocess.run([veltc, "--version"], capture_output=True, text=True)
    check(version.returncode == 0 and version.stdout.startswith("veltc ") and "runtime routines built" in version.stdout,
          "--version said %r" % version.stdout)

    # veltc run finds velt.exe beside itself, as in out/; the fixture's display and prefix are used.
    env = dict(os.environ, WINEPREFIX=os.path.join(state, "prefix"), WINEDEBUG="-all",
               DISPLAY=open(os.path.join(state, "display")).read().strip(),
               TMPDIR=work)
    os.mkdir(os.path.join(work, "cwd"))
    ran = subprocess.run([veltc, "run", "../hello.velt", "first", "second"], cwd=os.path.join(work, "cwd"), env=env,
                         capture_output=True, text=True, timeout=120)
    check(ran.returncode == 7, "run passed back exit code %d, expected 7 (%s)" % (ran.returncode, ran.stderr.strip()))
    trace = os.path.join(work, "cwd", "trace.log")
    check(os.path.exists(trace) and open(trace).read().strip() == "ran", "run wrote no trace.log in the current folder")
    check(not glob.glob(os.path.join(work, "velt-run-*")), "run left its temporary program behind")

    failed = subprocess.run([veltc, "run", "missing.velt"], cwd=work, env=env, capture_output=True, text=True)
    check(failed.returncode == 1 and "missing.velt" in failed.stderr, "run of a missing project: exit %d" % failed.returncode)

print("command line: " + ("ok" if not problems else "FAILED"))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
