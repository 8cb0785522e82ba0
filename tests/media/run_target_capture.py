#!/usr/bin/env python3
"""run_target_capture.py FILTER: runs the target unit tests that FILTER selects (gtest's filter)
under Wine with the sound device routed to files in a new folder, which VELT_CAPTURE_DIR names for
the tests (they read what was played from there). Needs VELT_BUILD and VELT_WINE_STATE."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
run_sh = os.path.join(os.path.dirname(here), "wine", "run.sh")
build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
tests = os.path.join(build, "target", "velt_target_tests.exe")

with tempfile.TemporaryDirectory(prefix="velt-capture-") as work:
    home = os.path.join(work, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write('pcm.!default { type file; slave.pcm "null"; file "%s/captured-%%r-%%c-%%f.raw"; format "raw" }\n'
                % work)
    env = dict(os.environ, VELT_AUDIO_HOME=home, VELT_CAPTURE_DIR="Z:" + work.replace("/", "\\"))
    code = subprocess.run([run_sh, state, tests, "--gtest_filter=" + sys.argv[1]], cwd=work, env=env).returncode
    sys.exit(code)
