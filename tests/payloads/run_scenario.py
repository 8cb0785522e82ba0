#!/usr/bin/env python3
"""run_scenario.py NAME: builds one test payload with mkpayload and runs it under Wine, from loose
files and as a program packed by veltc (as its expect.txt asks), checking trace.log, the messages
the runtime showed and the exit code. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "wine"))
from harness import check_run  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
velt_exe = os.path.join(build, "target", "velt.exe")


def read_expect(path):
    expect = {"modes": [], "exit": 0, "truncate": 0, "trace": [], "message": []}
    for line in open(path, encoding="latin-1").read().splitlines():
        key, _, rest = line.partition(" ")
        if key == "modes":
            expect["modes"] = rest.split()
        elif key in ("exit", "truncate"):
            expect[key] = int(rest)
        else:
            expect[key].append(rest)
    return expect


def run(name, mode, payload_dir, work):
    if mode == "loose":
        for f in os.listdir(payload_dir):
            if f.endswith(".dat"):
                shutil.copy(os.path.join(payload_dir, f), work)
        program = os.path.join(work, "velt.exe")
        shutil.copy(velt_exe, program)
    else:
        program = os.path.join(work, name + ".exe")
        subprocess.run([os.path.join(build, "veltc"), "pack", payload_dir, "-o", program,
                        "--runtime", velt_exe], check=True)
        listing = subprocess.run([os.path.join(build, "veltc"), "dump", program],
                                 capture_output=True, text=True)
        if expect["truncate"]:
            with open(program, "r+b") as f:
                f.truncate(os.path.getsize(program) - expect["truncate"])
        elif listing.returncode != 0 or "code relocations:" not in listing.stdout:
            return ["veltc dump failed on the packed program:\n" + listing.stdout + listing.stderr]
    return check_run(state, program, work, expect)


name = sys.argv[1]
failed = False
with tempfile.TemporaryDirectory(prefix="velt-" + name + "-") as tmp:
    payload_dir = os.path.join(tmp, "payload")
    subprocess.run([os.path.join(build, "mkpayload"), name, payload_dir], check=True)
    expect = read_expect(os.path.join(payload_dir, "expect.txt"))
    for mode in expect["modes"]:
        work = os.path.join(tmp, mode)
        os.mkdir(work)
        problems = run(name, mode, payload_dir, work)
        print("%s (%s): %s" % (name, mode, "ok" if not problems else "FAILED"))
        for p in problems:
            print("  " + p)
        failed |= bool(problems)
sys.exit(1 if failed else 0)
