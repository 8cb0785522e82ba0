#!/usr/bin/env python3
"""run_ui.py NAME: compiles tests/ui/NAME.velt and drives its windows with the steps of the
function of that name below, as a person would (clicks, keys, screenshots). One program run
carries all the steps of a test. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from ui import UiSession  # noqa: E402


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def windows(s):
    """A window opens at its place with its title and draws its Paint shapes; clicks and keys reach
    its events; a modal dialog blocks its owner; CancelClose keeps it open once."""
    main = s.wait_window("Velt main")
    check((main.left, main.top_y) == (210, 200), "client area at %r, expected (210, 200)" % ((main.left, main.top_y),))
    check((main.right - main.left, main.bottom - main.top_y) == (320, 240), "client size of %r" % main)
    s.wait_trace("open main 1")
    check(s.trace()[:2] == ["box open Box1", "open main 1"], "control Open before window Open: %r" % s.trace())
    shot = s.screenshot("main.png")
    ox, oy = main.left, main.top_y
    check(shot.share(ox + 30, oy + 30, ox + 110, oy + 70, (255, 0, 0)) > 0.95, "the red rectangle is not drawn")
    check(shot.share(ox + 180, oy + 50, ox + 200, oy + 70, (0, 0, 255)) > 0.95, "the blue oval is not drawn")
    check(shot.share(ox + 130, oy + 30, ox + 145, oy + 70, (255, 0, 0)) < 0.05, "red outside its rectangle")
    check(shot.share(ox + 40, oy + 198, ox + 280, oy + 202, (0, 160, 0)) > 0.5, "the green line is not drawn")
    s.click(ox + 50, oy + 150)
    s.wait_trace("down 50,150")
    s.focus("Velt main")
    s.key("a")
    s.wait_trace("key A")
    s.key("m")
    ask = s.wait_window("Ask")
    check(ask.left > main.left, "the dialog is not placed over its owner: %r" % ask)
    before = len(s.trace())
    s.click(ox + 60, oy + 220)  # on the owner, outside the dialog
    check(len(s.trace()) == before, "the owner took a click while the dialog was open: %r" % s.trace()[before:])
    s.click(*ask.centre())
    s.focus("Ask")
    s.key("x")
    s.wait_trace("modal done")
    check("dialog key X" in s.trace(), "the dialog did not get its key")
    s.click(ox + 60, oy + 220)  # the owner takes clicks again
    s.wait_trace("down 60,220")
    s.focus("Velt main")
    s.key("q")
    s.wait_trace("cancel")
    s.wait_window("Velt main")
    s.key("q")
    s.wait_trace("close main")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


def menus(s):
    """Shortcuts run their items; a disabled or hidden item's shortcut does nothing; the native
    menus show the enabled, checked and hidden states once the enabling cycle ran."""
    win = s.wait_window("Velt menus")
    s.wait_trace("open Quit")
    s.click(*win.centre())
    s.focus("Velt menus")
    s.key("ctrl+s")
    s.wait_trace("say")
    s.key("ctrl+l", "ctrl+h", "F5")
    s.wait_trace("pad")
    ran = [line for line in s.trace() if not line.startswith("key ")]  # Ctrl itself is a key too
    check(ran == ["open Quit", "say", "pad"], "disabled or hidden shortcuts ran: %r" % ran)
    check("key S" not in s.trace(), "a shortcut's key also reached the window")
    s.key("ctrl+shift+b")
    s.wait_trace("big")
    bar = s.menus()
    check([title for title, _ in bar] == ["File", "Edit"], "menu bar %r" % bar)
    check(bar[0][1] == ["+Say\tCtrl+S", "~Locked\tCtrl+L", "~-", "Quit\tCtrl+Q"], "File menu %r" % bar[0][1])
    check(bar[1][1] == ["Padded", "Big\tCtrl+Shft+B"], "Edit menu %r" % bar[1][1])
    s.key("ctrl+q")
    s.wait_trace("close")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


def pictures(s):
    """A picture of the project drawn opaque, with white transparent, and stretched; an offscreen
    picture drawn into and drawn both ways."""
    win = s.wait_window("Velt pictures")
    s.wait_trace("sizes 40 30 60 40")
    shot = s.screenshot("pictures.png")
    ox, oy = win.left, win.top_y
    black, white, red, blue, green = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255), (0, 255, 0)
    regions = [
        ("transparent white", (12, 12, 28, 38), black), ("transparent red", (32, 12, 48, 18), red),
        ("transparent blue", (37, 22, 43, 28), blue), ("opaque white", (12, 62, 28, 88), white),
        ("opaque red", (32, 62, 48, 68), red), ("offscreen green", (102, 12, 128, 48), green),
        ("offscreen white", (132, 12, 158, 48), white), ("offscreen transparent green", (102, 62, 128, 98), green),
        ("offscreen transparent white", (132, 62, 158, 98), black), ("stretched transparent white", (202, 12, 238, 68), black),
        ("stretched red", (242, 12, 278, 28), red), ("stretched blue", (252, 32, 268, 48), blue),
    ]
    for what, (l, t, r, b), colour in regions:
        share = shot.share(ox + l, oy + t, ox + r, oy + b, colour)
        check(share > 0.95, "%s: %.2f of the region has the colour" % (what, share))


def drops(s):
    """A second program drops files as a file manager does: the window takes the sound files of
    the drop in their order (DropObject once, a copy reported to the source, never a move); a drop
    of other files or of text is refused and raises nothing."""
    s.wait_trace("open")
    for name in ("kick.wav", "notes.txt", "snare.AIFF"):
        open(os.path.join(s.work, name), "w").close()
    tool = os.path.join(s.build, "target", "drop_tool.exe")
    windows_path = lambda name: "Z:" + os.path.join(s.work, name).replace("/", "\\")

    def drop(*args):
        return subprocess.run(["wine", tool, args[0], "Velt drops", *args[1:]], env=s.env, capture_output=True,
                              text=True, timeout=60).returncode

    code = drop("files", *(windows_path(n) for n in ("kick.wav", "notes.txt", "snare.AIFF")))
    check(code == 0, "the sound files were not taken as a copy (drop_tool exit %d)" % code)
    s.wait_trace("drop 2 kick.wav snare.AIFF text ")
    check(drop("files", windows_path("notes.txt")) == 1, "a drop of a text file was not refused")
    check(drop("text", "some text") == 1, "a text drop was not refused")
    s.focus("Velt drops")
    s.key("q")
    check(s.finish() == 0, "the program did not end cleanly")
    drops = [l for l in s.trace() if l.startswith("drop")]
    check(drops == ["drop 2 kick.wav snare.AIFF text "], "DropObject was raised for %r" % drops)


def main():
    name = sys.argv[1]
    build = os.environ["VELT_BUILD"]
    with tempfile.TemporaryDirectory(prefix="velt-ui-" + name + "-") as work:
        program = os.path.join(work, name + ".exe")
        built = subprocess.run([os.path.join(build, "veltc"), "build", os.path.join(here, name + ".velt"), "-o",
                                program, "--runtime", os.path.join(build, "target", "velt.exe")],
                               capture_output=True, text=True)
        if built.returncode != 0:
            print("veltc build failed:\n" + built.stdout + built.stderr)
            return 1
        session = UiSession(program, work)
        try:
            globals()[name](session)
        except AssertionError as e:
            print("%s: FAILED: %s\n  trace: %r" % (name, e, session.trace()))
            return 1
        finally:
            session.kill()
        print("%s: ok" % name)
        return 0


sys.exit(main())
