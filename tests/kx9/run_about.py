#!/usr/bin/env python3
"""run_about.py: the About box as a person uses it. Builds the editor's Dialog1.velt, Settings.velt
and About.bmp with a stand-in main window (about_opener.velt, as Window1) and, with a test browser
registered in the fixture's prefix (the "http" handler, appending each address to received.txt):
- veltc dump lists the box's description: frame 0, 320 x 240, no close box, no controls, the
  artwork (a 320 x 240 picture of depth 16) as its backdrop;
- the stand-in opens first although Dialog1.velt comes first in name order (DefaultWindow);
- its About button opens a 320 x 240 "About" window that shows the backdrop artwork;
- a click just inside each side of each link area opens that area's page of docs/ beside the
  program and leaves the box open; a click on each side's border closes it;
- a key closes it; nothing ends in a message box.
The prefix's own browser is registered again afterwards. Needs VELT_BUILD and VELT_WINE_STATE."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(os.path.dirname(here), "ui"))
sys.path.insert(0, here)
from ui import UiSession  # noqa: E402
from check_payload import check as check_dump  # noqa: E402

build, state = os.environ["VELT_BUILD"], os.environ["VELT_WINE_STATE"]
run_sh = os.path.join(os.path.dirname(here), "wine", "run.sh")
key = r"HKLM\Software\Classes\http\shell\open\command"  # what Wine's HKCR\http shows

# The link areas, exclusive bounds in window coordinates, and the page each opens.
AREAS = [(15, 200, 90, 230, "README.md"), (213, 200, 323, 219, "language.md"), (50, 22, 277, 48, "kx9.md"),
         (157, 69, 238, 78, "payload.md")]
WIDTH, HEIGHT = 320, 240


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def wine(*args, cwd=None):
    return subprocess.run([run_sh, state, *args], cwd=cwd, capture_output=True, text=True)


def browser():
    """The prefix's browser command, as reg query prints it."""
    out = wine("reg", "query", key, "/ve").stdout
    line = [ln for ln in out.splitlines() if "REG_SZ" in ln]
    return line[0].split("REG_SZ", 1)[1].strip() if line else None


def inside(x1, y1, x2, y2):
    """A point just inside each side of an area (within the window)."""
    xm, ym = (x1 + x2) // 2, (y1 + y2) // 2
    return [(x1 + 1, ym), (min(x2 - 1, WIDTH - 1), ym), (xm, y1 + 1), (xm, y2 - 1)]


def borders(x1, y1, x2, y2):
    """The point on each side of an area that the window has (an area may reach past its edge)."""
    xm, ym = (x1 + x2) // 2, (y1 + y2) // 2
    return [(x, y) for x, y in [(x1, ym), (x2, ym), (xm, y1), (xm, y2)] if x < WIDTH and y < HEIGHT]


def received(work):
    path = os.path.join(work, "received.txt")
    return open(path, "rb").read().decode("latin-1").split() if os.path.exists(path) else []


def wait_received(work, count, timeout=20):
    end = time.time() + timeout
    while time.time() < end and len(received(work)) < count:
        time.sleep(0.2)
    time.sleep(0.3)  # a second address would have arrived by now
    return received(work)


def steps(s, work):
    main = s.wait_window("KX9 About test")
    check(not any(w.top and w.text == "About" for w in s.windows()), "the About box opened at start")
    button = [w for w in s.windows() if not w.top and w.text == "About KX9 Drum-Kit Editor"]
    check(button, "no About button: %r" % s.windows())

    def open_about():
        s.click(*button[0].centre())
        return s.wait_window("About")

    about = open_about()
    check((about.right - about.left, about.bottom - about.top_y) == (WIDTH, HEIGHT), "About client area %r" % about)
    ox, oy = about.left, about.top_y
    shot = s.screenshot("about.png")
    check(shot.share(ox + 20, oy + 205, ox + 28, oy + 226, (255, 204, 51)) > 0.9, "the Velt link is not drawn")
    check(shot.share(ox + 4, oy + 4, ox + 40, oy + 16, (36, 54, 94), tolerance=30) > 0.9, "the backdrop is not drawn")

    expected = []
    folder = "file:///Z:" + work.replace(os.sep, "/") + "/docs/"
    for x1, y1, x2, y2, page in AREAS:
        for x, y in inside(x1, y1, x2, y2):
            s.click(ox + x, oy + y)
            expected.append(folder + page)
            got = wait_received(work, len(expected))
            check([g.lower() for g in got] == [e.lower() for e in expected],
                  "click at %d,%d: the browser received %r, expected %r" % (x, y, got, expected))
            check(any(w.top and w.text == "About" for w in s.windows()), "a link click at %d,%d closed the box" % (x, y))
    for x1, y1, x2, y2, _ in AREAS:
        for x, y in borders(x1, y1, x2, y2):
            s.click(ox + x, oy + y)
            s.wait_gone("About")
            again = open_about()
            check((again.left, again.top_y) == (ox, oy), "the box reopened at %r" % again)
    check(wait_received(work, len(expected)) == received(work) and len(received(work)) == len(expected),
          "a border click opened a page: %r" % received(work)[len(expected):])
    s.focus("About")
    s.key("x")
    s.wait_gone("About")
    s.wait_window("KX9 About test")
    # every press opens another box
    s.click(*button[0].centre())
    s.wait_window("About")
    s.click(*button[0].centre())
    end = time.time() + 20
    while time.time() < end and sum(w.top and w.text == "About" for w in s.windows()) < 2:
        time.sleep(0.5)
    check(sum(w.top and w.text == "About" for w in s.windows()) == 2, "two presses did not open two boxes")
    check(s.trace() == [], "trace %r" % s.trace())
    messages = os.path.join(work, "messages.log")
    shown = open(messages).read() if os.path.exists(messages) else ""
    check(shown == "", "a message box: %r" % shown)


def main():
    with tempfile.TemporaryDirectory(prefix="velt-kx9-about-") as work:
        project = os.path.join(work, "project")
        os.mkdir(project)
        for name in ("Dialog1.velt", "Settings.velt", "About.bmp"):
            shutil.copy(os.path.join(root, "app", "kx9", name), project)
        shutil.copy(os.path.join(here, "about_opener.velt"), os.path.join(project, "Window1.velt"))
        program = os.path.join(work, "about.exe")
        built = subprocess.run([os.path.join(build, "veltc"), "build", project, "-o", program, "--runtime",
                                os.path.join(build, "target", "velt.exe")], capture_output=True, text=True)
        if built.returncode != 0:
            print("veltc build failed:\n" + built.stdout + built.stderr)
            return 1
        dump = subprocess.run([os.path.join(build, "veltc"), "dump", program], capture_output=True, text=True,
                              errors="replace").stdout
        described = [p for p in check_dump(dump, True) if "file types" not in p and "settings" not in p]
        if described:
            print("about: FAILED: " + "; ".join(described))
            return 1
        command = r'C:\windows\system32\cmd.exe /c echo %1>>received.txt'
        own = browser()
        if wine("reg", "add", key, "/ve", "/d", command, "/f").returncode != 0:
            print("could not register the test browser")
            return 1
        session = UiSession(program, work, timeout=900)
        try:
            steps(session, work)
        except AssertionError as e:
            print("about: FAILED: %s" % e)
            return 1
        finally:
            session.kill()
            if own:
                wine("reg", "add", key, "/ve", "/d", own, "/f")
        print("about: ok")
        return 0


sys.exit(main())
