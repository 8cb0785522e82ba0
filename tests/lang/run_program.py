#!/usr/bin/env python3
"""run_program.py NAME: compiles tests/lang/NAME.velt with veltc into a program and runs it under
Wine, checking what the program says it must show, written in its comments:
    // trace: LINE        a line of trace.log, in order
    // message: LINE      a line of a message box text, in order
    // exit: N            the exit code (0 when not given)
    // same-file: A B     files A and B the program wrote begin with the same two lines (the heap
                          in use and the live objects, as debugDumpObjects writes them)
    // args: A B ...      the program's command-line arguments
    // env: NAME=VALUE    an environment variable the program runs with
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import build_program, check_run, expectations, lines_of  # noqa: E402

state = os.environ["VELT_WINE_STATE"]


name = sys.argv[1]
source = os.path.join(here, name + ".velt")
expect = expectations(source)
with tempfile.TemporaryDirectory(prefix="velt-lang-" + name + "-") as work:
    program = os.path.join(work, name + ".exe")
    failure = build_program(source, program)
    if failure:
        print(failure)
        sys.exit(1)
    problems = check_run(state, program, work, expect, expect["args"], expect["env"])
    for first, second in expect["same-file"]:
        a, b = lines_of(os.path.join(work, first))[:2], lines_of(os.path.join(work, second))[:2]
        if len(a) < 2 or a != b:
            problems.append("%s %r and %s %r differ" % (first, a, second, b))
    print("%s: %s" % (name, "ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
