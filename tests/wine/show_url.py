#!/usr/bin/env python3
"""show_url.py: ShowURL under Wine with a test browser. The test registers in the fixture's prefix a
browser (the "http" handler) that appends the address it is given to received.txt, runs
tests/wine/show_url.velt with the address of a page, and checks that the browser received exactly
that file: address and that nothing the program refused ran (marker.bat would write ran.txt).
The prefix's own browser is registered again afterwards. Needs VELT_BUILD and VELT_WINE_STATE."""
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
build, state = os.environ["VELT_BUILD"], os.environ["VELT_WINE_STATE"]
run_sh = os.path.join(here, "run.sh")
key = r"HKLM\Software\Classes\http\shell\open\command"  # what Wine's HKCR\http shows


def wine(*args, cwd=None):
    return subprocess.run([run_sh, state, *args], cwd=cwd, capture_output=True, text=True)


def browser():
    """The prefix's browser command, as reg query prints it."""
    out = wine("reg", "query", key, "/ve").stdout
    line = [ln for ln in out.splitlines() if "REG_SZ" in ln]
    return line[0].split("REG_SZ", 1)[1].strip() if line else None


problems = []
with tempfile.TemporaryDirectory(prefix="velt-show-url-") as work:
    program = os.path.join(work, "show_url.exe")
    built = subprocess.run([os.path.join(build, "veltc"), "build", os.path.join(here, "show_url.velt"), "-o", program,
                            "--runtime", os.path.join(build, "target", "velt.exe")], capture_output=True, text=True)
    if built.returncode != 0:
        print("veltc build failed:\n" + built.stdout + built.stderr)
        sys.exit(1)
    with open(os.path.join(work, "marker.bat"), "w") as f:
        f.write("echo ran>ran.txt\r\n")
    with open(os.path.join(work, "page.html"), "w") as f:
        f.write("<p>page</p>\n")
    address = "file:///Z:" + work.replace(os.sep, "/") + "/page.html"
    command = r'C:\windows\system32\cmd.exe /c echo %1>>received.txt'
    own = browser()
    if wine("reg", "add", key, "/ve", "/d", command, "/f").returncode != 0:
        print("could not register the test browser")
        sys.exit(1)
    try:
        code = wine("show_url.exe", address, cwd=work).returncode
        if code != 0:
            problems.append("exit code %d" % code)
        received = os.path.join(work, "received.txt")
        for _ in range(100):  # the browser runs on its own; give it 10 s
            if os.path.exists(received) and open(received, "rb").read().endswith(b"\n"):
                break
            time.sleep(0.1)
        time.sleep(0.5)  # a refused text that did run would have written by now
        got = open(received, "rb").read().decode("latin-1").split() if os.path.exists(received) else []
        if got != [address]:
            problems.append("the browser received %r, expected %r" % (got, [address]))
        if os.path.exists(os.path.join(work, "ran.txt")):
            problems.append("a refused text ran as a command")
    finally:
        if own:
            wine("reg", "add", key, "/ve", "/d", own, "/f")
print("show_url: %s" % ("ok" if not problems else "FAILED"))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
