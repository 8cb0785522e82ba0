#!/usr/bin/env python3
"""run_plugins.py: plug-in libraries that start-up must refuse, each with a message that names what
is wrong and a clean stop (exit code 1, no crash): a library without its entry routine, one that
registers a damaged record, a file that is no library, and payloads whose plug-in list is cut off
or names a library with a path. Then two copies of a program with a plug-in run at the same time.
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import check_run  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
veltc = os.path.join(build, "veltc")
velt_exe = os.path.join(build, "target", "velt.exe")
START = "The application cannot start: "

PROGRAM = 'Plugin "%s"\nModule Main\n  Sub Main()\n    Trace "ran"\n  End Sub\nEnd Module\n'


def build_program(work, library, loose=False):
    source = os.path.join(work, "p.velt")
    with open(source, "w") as f:
        f.write(PROGRAM % library)
    out = ["--loose", work] if loose else ["-o", os.path.join(work, "p.exe")]
    built = subprocess.run([veltc, "build", source, "--runtime", velt_exe] + out, capture_output=True, text=True)
    return built.returncode == 0, built.stdout + built.stderr


def patch_payload(work, old, new):
    """Replaces bytes of the loose data block (the plug-in entry lies in it)."""
    path = os.path.join(work, "data1.dat")
    data = open(path, "rb").read()
    assert old in data, "entry not found"
    open(path, "wb").write(data.replace(old, new, 1))


def cut_off(work):
    name = b"velt_testplugin.dll"
    path = os.path.join(work, "data1.dat")
    data = bytearray(open(path, "rb").read())
    at = data.index(bytes([len(name)]) + name) - 12  # the entry: next, size, unused, length, name
    data[at + 4:at + 8] = (0x7FFFFF00).to_bytes(4, "little")
    open(path, "wb").write(data)


def run(work, program, expect):
    return check_run(state, os.path.join(work, program), work, expect)


CASES = [
    ("no entry routine", "velt_noentry.dll", None,
     START + "the plug-in library velt_noentry.dll has no entry routine VELTPluginMain."),
    ("damaged record", "velt_badrecord.dll", None,
     START + "the plug-in library velt_badrecord.dll registered a control record with damaged sizes or member lists."),
    ("not a library", "broken.dll", None, START + "the plug-in library broken.dll could not be loaded."),
    ("cut-off list", "velt_testplugin.dll", cut_off, START + "a library of its plug-in list is cut off."),
    ("name with a path", "velt_testplugin.dll",
     lambda work: patch_payload(work, b"velt_testplugin.dll", b"..\\l_testplugin.dll"),
     START + 'its plug-in list names a library "..\\l_testplugin.dll" that is not a plain file name.'),
]

problems = []
for title, library, damage, message in CASES:
    work = tempfile.mkdtemp(prefix="velt-plugin-")
    try:
        if library == "broken.dll":
            open(os.path.join(work, library), "w").write("not a library\n")
            open(os.path.join(work, "broken.vpd"), "w").write("")
        ok, output = build_program(work, library, loose=damage is not None)
        if not ok:
            problems.append("%s: veltc failed: %s" % (title, output))
            continue
        if damage:
            damage(work)
            shutil.copy(velt_exe, os.path.join(work, "velt.exe"))
        found = run(work, "velt.exe" if damage else "p.exe", {"exit": 1, "trace": [], "message": [message]})
        problems += ["%s: %s" % (title, p) for p in found]
    finally:
        shutil.rmtree(work, ignore_errors=True)

# veltc refuses a library name with a path before anything is built.
work = tempfile.mkdtemp(prefix="velt-plugin-")
ok, output = build_program(work, "..\\\\x.dll")
if ok or "is not a plain file name" not in output:
    problems.append("veltc accepted a plug-in name with a path: %s" % output)
shutil.rmtree(work, ignore_errors=True)

# Two copies of one program start together: both write out (or find) the library and run.
works = [tempfile.mkdtemp(prefix="velt-plugin-") for _ in range(2)]
for work in works:
    ok, output = build_program(work, "velt_testplugin.dll")
    if not ok:
        problems.append("veltc failed: " + output)
results = [None, None]
threads = [threading.Thread(target=lambda i=i: results.__setitem__(i, run(works[i], "p.exe", {"exit": 0, "trace": ["ran"], "message": []})))
           for i in range(2)]
for t in threads:
    t.start()
for t in threads:
    t.join()
problems += ["copy %d: %s" % (i + 1, p) for i in range(2) for p in (["did not run"] if results[i] is None else results[i])]
for work in works:
    shutil.rmtree(work, ignore_errors=True)

print("plugins: %s" % ("ok" if not problems else "FAILED"))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
