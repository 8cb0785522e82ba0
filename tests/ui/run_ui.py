#!/usr/bin/env python3
"""run_ui.py NAME: compiles tests/ui/NAME.velt and drives its windows with the steps of the
function of that name below, as a person would (clicks, keys, screenshots). One program run
carries all the steps of a test. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from ui import UiSession  # noqa: E402


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def looks_until_changed(s, look, first, name):
    """What look() reads off fresh screenshots, half a second apart, until it differs from first
    (at most eight). An animation that cycles can show one frame again at a fixed delay, so a
    single second look is not enough to say it stands still."""
    seen = []
    for _ in range(8):
        time.sleep(0.5)
        seen.append(look(s.screenshot(name)))
        if seen[-1] != first:
            break
    return seen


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
    """The window keeps its client size under its menu bar. Shortcuts run their items; a disabled
    or hidden item's shortcut does nothing; the native menus show the enabled, checked and hidden
    states once the enabling cycle ran."""
    win = s.wait_window("Velt menus")
    s.wait_trace("open Quit")
    check((win.right - win.left, win.bottom - win.top_y) == (300, 200), "the menu bar took from the client area: %r" % win)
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
    picture drawn into and drawn both ways; pixels written through a surface; a filled and an
    outlined polygon; the colour dialog confirmed keeps the preselected colour, cancelled leaves it."""
    win = s.wait_window("Velt pictures")
    s.wait_trace("sizes 40 30 60 40")
    check(s.trace()[:2] == ["surface FFFFFF FF0000 0 0", "no surface at depth 8"], "surface: %r" % s.trace())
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
        ("surface red", (16, 126, 24, 134), red), ("surface white", (10, 120, 30, 124), white),
        ("filled polygon", (203, 123, 220, 140), blue), ("outside the polygon", (245, 165, 258, 178), black),
        ("polygon top edge", (62, 120, 98, 121), green), ("polygon closing edge", (60, 122, 61, 158), green),
        ("inside the outline", (65, 125, 95, 155), black),
    ]
    for what, (l, t, r, b), colour in regions:
        share = shot.share(ox + l, oy + t, ox + r, oy + b, colour)
        check(share > 0.95, "%s: %.2f of the region has the colour" % (what, share))
    for answer, line in (("Return", "chose 123456"), ("Escape", "kept 123456")):
        s.click(*win.centre())
        s.focus("Velt pictures")
        s.key("c")
        focus_when_shown(s, "Color")
        s.key(answer)
        s.wait_trace(line)


def focus_when_shown(s, title, timeout=30):
    """Gives the input focus to a system dialog (not a runtime window) once it is shown."""
    end = time.time() + timeout
    while True:
        try:
            return s.focus(title)
        except AssertionError:
            if time.time() > end:
                raise
            time.sleep(0.3)


def buttons(s):
    """A click on a push button runs its Action; a check box set to True twice runs two Actions (set
    again from its own Action, none); setting a radio button runs its Action once and switches its
    sibling off silently; Tab, Return, Escape and Space; locked controls follow a resize; a
    repeating timer fires until its handler stops it."""
    win = s.wait_window("Velt buttons")
    s.wait_trace("ticks 3")
    check(s.trace()[:5] == ["check action True", "check action True", "radio2 action", "radios False True", "opened"],
          "actions while opening: %r" % s.trace())
    ox, oy = win.left, win.top_y
    s.click(ox + 70, oy + 32)
    s.wait_trace("ok action")
    s.click(ox + 30, oy + 70)  # the check box's square
    s.wait_trace("check action False")
    s.click(ox + 30, oy + 110)
    s.wait_trace("radio1 action")
    s.focus("Velt buttons")
    # Tab goes OK, Cancel, the check box, the checked radio button and round again; Return runs
    # the focused push button, else the default one; Escape runs the cancel button; Space clicks.
    start = len(s.trace())
    s.click(ox + 70, oy + 32)
    s.key("Tab", "Return", "Tab", "space", "Tab", "Tab", "Return", "Escape", "Tab", "Return")
    s.key("w")  # the window widens by 80: the button locked right moves, the other stays
    s.wait_trace("cancel at 220 ok at 20")
    keyboard = s.trace()[start:s.trace().index("cancel at 220 ok at 20")]
    expected = ["ok action", "cancel action", "check action True", "ok action", "cancel action", "cancel action"]
    check(keyboard == expected, "keyboard: %r" % keyboard)
    s.key("q")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


def editfield(s):
    """A field's initial text raises no TextChange, setting Text one (the same text too, which puts the
    caret back at the start); a TextChange handler that edits
    its own field runs once; KeyDown keeps a key out and steps a number with Up; focus events; a
    password field stays in step with what is typed, deleted, pasted and undone, and never copies;
    the limit and read-only mode hold; selection and styles of a rich field; the Edit menu's items
    work through the system clipboard, which a second program reads and writes."""
    s.wait_window("Velt edit")
    s.wait_trace("opened")
    opening = [l for l in s.trace() if "focus" not in l]
    check(opening == ["open", "amount 12", "amount 12", "same 0 0", "sel 0 2 01", "sel 2 3 234", "sel 5 5 56789", "styled True True False",
                      "plain False True", "format True 12 Courier New FF0000", "mixed False 0", "notes changed",
                      "replaced --89ABC", "opened"], "opening: %r" % opening)

    def field(index):
        """The window's index-th edit field as the system shows it now."""
        return [w for w in s.windows() if not w.top and w.cls.lower() in ("edit", "richedit")][index]

    def secret_changes(count):
        """The secret field's TextChange lines, once there are count of them."""
        end = time.time() + 30
        while time.time() < end:
            lines = [l for l in s.trace() if l.startswith("secret ") and "focus" not in l]
            if len(lines) >= count:
                return lines
            time.sleep(0.2)
        raise AssertionError("secret changes: %r" % lines)

    amount = field(index=0)
    s.click(*amount.centre())
    s.focus("Velt edit")
    s.key("End")
    start = len(s.trace())
    s.type("3,4x5")
    s.key("Up")
    s.wait_trace("amount 12346")
    typed = [l for l in s.trace()[start:] if l.startswith("amount ")]
    check(typed == ["amount 123", "amount 123,", "amount 1234", "amount 12345", "amount 12346"],
          "typing into the amount: %r" % typed)
    check(field(index=0).text == "12346", "amount shows %r" % field(index=0).text)
    s.key("Home", "shift+End", "ctrl+c")
    check(s.clipboard() == "12346", "EditCopy put %r on the clipboard" % s.clipboard())

    s.key("Tab")
    s.wait_trace("secret got focus")
    check(s.trace()[-2:] == ["amount lost focus", "secret got focus"], "focus: %r" % s.trace()[-2:])
    s.type("ab")
    s.key("BackSpace", "ctrl+b", "Delete")
    secret_changes(3)
    check(field(index=1).text == "*", "secret shows %r" % field(index=1).text)
    s.key("Home", "Delete", "ctrl+v")
    s.wait_trace("secret 5:12346")
    check(field(index=1).text == "*****", "pasted secret shows %r" % field(index=1).text)
    s.key("ctrl+z")
    secret_changes(6)
    check(field(index=1).text == "", "undone secret shows %r" % field(index=1).text)
    s.key("ctrl+z")
    secret_changes(7)
    check(field(index=1).text == "*****", "redone secret shows %r" % field(index=1).text)
    s.set_clipboard("outside")
    s.key("End", "shift+Home", "ctrl+c", "ctrl+x")
    check(s.clipboard() == "outside", "a password field copied: %r" % s.clipboard())
    s.type("Z")
    s.key("ctrl+v")
    s.wait_trace("secret 8:Zoutside")
    check(field(index=1).text == "********", "secret shows %r" % field(index=1).text)
    secret = secret_changes(9)
    check(secret == ["secret 1:a", "secret 2:ab", "secret 1:a", "secret 0:", "secret 5:12346", "secret 0:",
                     "secret 5:12346", "secret 1:Z", "secret 8:Zoutside"], "secret changes: %r" % secret)
    bar = s.menus()
    check(bar == [("Edit", ["~Cut\tCtrl+X", "~Copy\tCtrl+C", "Paste\tCtrl+V", "~Clear\tF6"])], "menus %r" % bar)

    s.key("Tab")
    s.type("abcdef")
    s.key("Tab")
    s.type("zz")
    check(field(index=2).text == "abc" and field(index=3).text == "fixed",
          "limited %r, read-only %r" % (field(index=2).text, field(index=3).text))
    s.click(*field(index=0).centre())
    s.type("!")
    s.wait_trace("close 12346 Zoutside abc fixed")
def simple(s):
    """Static texts draw their lines in their colour and alignment; a group box its frame; shapes
    their fills, borders and rings, and a line follows its end points. A scroll bar's value stays in
    its range and every change raises one ValueChanged (none while the window opens, none for a
    change made while one is told); arrows and the track step by LineStep and PageStep; a bar whose
    minimum is its maximum is disabled; a slider is the same bar. A progress bar keeps its whole
    maximum and shows a moving block without one. A pop-up menu's rows, texts and selection follow
    AddRow, InsertRow, List and ListIndex, its Change runs once per change and rows out of range are
    refused. A contextual menu raises Action with the chosen item, nothing without one. A canvas
    paints in its own coordinates and follows the mouse it captured. A button's
    handler reaches the window's controls and closes it."""
    win = s.wait_window("Velt simple")
    s.wait_trace("opened Framed")
    check(s.trace() == ["choice One", "popup 4 Two First Nought", "bounds refused refused", "tag Frame",
                        "bar 10",
                        "clamped 10 of 10", "bar 3", "progress 35000 of 70000", "opened Framed"],
          "while opening: %r" % s.trace())
    ox, oy = win.left, win.top_y
    time.sleep(3)  # the host paints the controls when it gets to them
    shot = s.screenshot("simple.png")
    red, blue = (255, 0, 0), (0, 0, 255)
    # Two lines of red text, one above the other: two bands of rows holding red, apart.
    rows = [shot.share(ox + 10, y, ox + 150, y + 1, red, 60) > 0 for y in range(oy + 10, oy + 70)]
    bands = sum(1 for i, on in enumerate(rows) if on and (i == 0 or not rows[i - 1]))
    check(bands == 2, "the two-line label shows %d bands of red rows" % bands)
    check(shot.share(ox + 10, oy + 75, ox + 150, oy + 95, red, 60) == 0, "red outside the label")
    # Right-aligned blue text: in the right part of its label, none in the left part.
    check(shot.share(ox + 250, oy + 10, ox + 310, oy + 40, blue, 60) > 0.03, "the right text is not at the right")
    check(shot.share(ox + 160, oy + 10, ox + 230, oy + 40, blue, 60) == 0, "blue in the left part of the right text")
    # The group box's frame: a shadow-coloured line along its bottom edge, nothing inside.
    grey = (128, 128, 128)
    check(shot.share(ox + 170, oy + 86, ox + 260, oy + 90, grey, 40) > 0.2, "the group box's bottom edge is not drawn")
    check(shot.share(ox + 170, oy + 62, ox + 260, oy + 80, grey, 40) < 0.05, "the group box is drawn inside")
    # The canvas paints in its own coordinates.
    green = (0, 160, 0)
    check(shot.share(ox + 222, oy + 102, ox + 238, oy + 118, green, 40) > 0.9, "the canvas's square is not drawn")
    check(shot.share(ox + 244, oy + 102, ox + 268, oy + 118, green, 40) == 0, "green outside the canvas's square")
    # A rectangle with a border of 3: three rings of its top-left and bottom-right colours around
    # its fill; a borderless oval; a line of width 4 whose end point moved from 280 to 310.
    magenta, cyan, yellow, navy, brown = (255, 0, 255), (0, 255, 255), (255, 255, 0), (0, 0, 128), (128, 64, 0)
    check(shot.share(ox + 106, oy + 196, ox + 154, oy + 199, magenta, 30) > 0.9, "the rectangle's top rings")
    check(shot.share(ox + 100, oy + 202, ox + 103, oy + 230, magenta, 30) > 0.9, "the rectangle's left rings")
    check(shot.share(ox + 106, oy + 233, ox + 154, oy + 236, cyan, 30) > 0.9, "the rectangle's bottom rings")
    check(shot.share(ox + 157, oy + 202, ox + 160, oy + 230, cyan, 30) > 0.9, "the rectangle's right rings")
    check(shot.share(ox + 103, oy + 199, ox + 157, oy + 233, yellow, 30) > 0.95, "the rectangle's fill inside its rings")
    check(shot.share(ox + 182, oy + 208, ox + 198, oy + 224, navy, 30) > 0.95, "the oval's fill")
    check(shot.share(ox + 170, oy + 196, ox + 173, oy + 199, navy, 30) == 0, "the oval fills its corner")
    check(shot.share(ox + 222, oy + 209, ox + 306, oy + 211, brown, 40) > 0.9, "the line from 220 to 310")
    check(shot.share(ox + 222, oy + 214, ox + 306, oy + 220, brown, 40) == 0, "the line is wider than its border")
    # Half of the progress bar (35000 of 70000) is filled; the indeterminate bar shows one small
    # block of the same colour, which moves.
    fill = shot.pixel(ox + 40, oy + 164)
    check(shot.share(ox + 14, oy + 160, ox + 100, oy + 168, fill, 30) > 0.5, "the progress bar's left half is not filled")
    check(shot.share(ox + 125, oy + 160, ox + 205, oy + 168, fill, 30) < 0.1, "the progress bar's right half is filled")
    block = shot.share(ox + 10, oy + 182, ox + 210, oy + 188, fill, 60)
    check(0.01 < block < 0.15, "the bouncing block covers %.3f of its bar" % block)
    columns = lambda img: [x for x in range(ox + 10, ox + 210) if img.share(x, oy + 184, x + 1, oy + 186, fill, 60) > 0.5]
    first = columns(shot)
    seen = looks_until_changed(s, columns, first, "simple2.png")
    check(seen[-1] != first, "the bouncing block does not move: %r, then %r" % (first, seen))
    start = len(s.trace())
    s.click(ox + 10 + 200 - 6, oy + 108)  # the right arrow: one line step
    s.wait_trace("bar 4")
    s.click(ox + 10 + 200 - 24, oy + 108)  # the track right of the thumb: one page
    s.wait_trace("bar now 7")
    s.click(ox + 10 + 6, oy + 108)  # the left arrow
    s.wait_trace("bar 6")
    s.click(ox + 10 + 200 - 6, oy + 138)  # the disabled bar: nothing
    s.click(ox + 288, oy + 60 + 120 - 6)  # the slider's down arrow
    s.wait_trace("slide 1")
    check(s.trace()[start:] == ["bar 4", "bar 9", "bar now 7", "bar 6", "slide 1"], "scrolling: %r" % s.trace()[start:])
    # The pop-up menu's list opens under it; a click on its first row chooses it.
    s.click(ox + 265, oy + 160)
    s.click(ox + 250, oy + 178)
    s.wait_trace("choice First")
    # A canvas that takes the mouse gets the drags and the release, in its coordinates; one that
    # does not (the bottom strip answers False) gets no release.
    start = len(s.trace())
    s.drag(ox + 225, oy + 105, ox + 250, oy + 120)
    s.wait_trace("pad up 30,20 dragged yes")
    s.click(ox + 230, oy + 135)
    s.wait_trace("pad down 10,35")
    # The contextual menu: Down, Down (over the separator) and Return choose its second item;
    # Escape closes it without a choice.
    s.click(ox + 265, oy + 105)
    s.key("Down", "Down", "Return")
    s.wait_trace("menu closed")
    s.click(ox + 265, oy + 105)
    s.key("Escape")
    s.wait_trace("menu closed", count=2)
    s.click(ox + 50, oy + 212)
    s.wait_trace("done AAAA 0 graphics")
    check(s.trace()[start:] == ["pad down 5,5", "pad up 30,20 dragged yes", "pad down 10,35", "pad down 45,5",
                                "menu Beta", "menu closed", "pad down 45,5", "menu closed", "done AAAA 0 graphics"],
          "canvas mouse and contextual menu: %r" % s.trace()[start:])
def lists(s):
    """List boxes: headings from InitialValue, "50,50,*" widths, rows and cells, ListIndex raising
    Change even for the same row (and not again from its own Change handler), removing the selected
    row, out-of-bounds rows, folders whose removal or collapse takes their children along; then
    clicks, the arrow keys with and without shift, a heading click that sorts, a check-box cell and
    a disclosure triangle; the headings and the selection as drawn; a row dragged with the mouse
    onto a canvas that takes text."""
    win = s.wait_window("Velt lists")
    s.wait_trace("opened")
    expected = ["picture 10 True", "changing", "pads change 1", "changed", "pads change -1",
                "count 0 headings Velocity|Vol L/R|Sample", "widths 50 50 125", "count 3 index -1 last 2",
                "change 1 of 1", "change 1 of 1", "text 72 kick []", "change -1 of 0", "after remove -1 100",
                "remove 5 out of bounds", "inserted at 1 72", "change 2 of 1", "index 0", "change -1 of 0",
                "expand 0", "kit 4 child a child b loose", "expand 2", "kit 6 child a child b",
                "kit after removing the folder 1 loose", "expand 1", "collapse 1", "kit collapsed 2", "opened"]
    check(s.trace() == expected, "while opening: %r" % s.trace())
    ox, oy = win.left, win.top_y
    s.focus("Velt lists")
    start = len(s.trace())
    s.click(ox + 20 + 150, oy + 20 + 21 + 3)  # the first row of Zones, below its headings
    s.wait_trace("change 0 of 1")
    shot = s.screenshot("lists.png")
    # The headings are drawn as buttons (no window white); the first row shows the selection.
    check(shot.share(ox + 24, oy + 24, ox + 255, oy + 38, (255, 255, 255), 8) < 0.5, "headings look blank")
    band = [y for y in range(oy + 41, oy + 80) if shot.pixel(ox + 240, y) != (255, 255, 255)]
    check(band and band[0] == oy + 41, "no selection drawn on the first row: %r" % band[:3])
    height = len(band)
    check(10 <= height <= 30, "row height %d" % height)
    s.key("shift+Down", "Down", "Down", "Down", "shift+Down", "Up")
    s.wait_trace("change 1 of 1")
    s.click(ox + 20 + 191, oy + 20 + 10)  # the "Sample" heading sorts by the third column
    s.key("l")
    s.wait_trace("rows hat kick snare")
    keys = s.trace()[start:]
    check(keys == ["change 0 of 1", "change 0 of 2", "change 1 of 1", "change 2 of 1", "change 1 of 1",
                   "rows hat kick snare"], "clicks and keys: %r" % keys)
    kit = max(height, 18)
    s.click(ox + 280 + 1 + 20 + 6, oy + 20 + 1 + kit // 2)  # the check box of "loose"
    s.wait_trace("cell action 0 0 True")
    s.click(ox + 280 + 1 + 4 + 5, oy + 20 + 1 + kit + kit // 2)  # the triangle of "kit"
    s.wait_trace("expand 1")
    # The row picture: a red square centred 8 pixels right of the first cell's text start.
    pads_row = lambda row: oy + 180 + 1 + row * height + height // 2
    shot = s.screenshot("pads.png")
    check(shot.share(ox + 280 + 1 + 4 + 4, pads_row(0) - 3, ox + 280 + 1 + 4 + 12, pads_row(0) + 3, (255, 0, 0)) > 0.9,
          "the row picture is not drawn")
    # Editable cells: a click opens the editor with the cell's text; Return commits; a click
    # elsewhere in the list commits; Escape cancels.
    editable = lambda row: (ox + 280 + 1 + 90 + 40, pads_row(row))

    def editors():
        return [w for w in s.windows() if not w.top and w.cls.lower() == "edit"]

    start = len(s.trace())
    s.click(*editable(0))
    check([w.text for w in editors()] == ["Kick 1"], "editor on the first cell: %r" % editors())
    s.type("Kick 2")
    s.key("Return")
    s.wait_trace("pads action 0 1 Kick 2")
    check(editors() == [], "the editor stays after Return: %r" % editors())
    s.click(*editable(1))
    s.type("Snare 2")
    s.click(ox + 280 + 30, pads_row(0))
    s.wait_trace("changed", count=2)
    s.click(*editable(1))
    s.type("lost")
    s.key("Escape")
    check(editors() == [], "the editor stays after Escape: %r" % editors())
    s.key("p")
    s.wait_trace("pads cells Kick 2 Snare 2")
    # A row dragged out of a list whose rows may be dragged is offered to DragRow (False: no drag).
    s.drag(ox + 280 + 40, pads_row(1), ox + 280 + 40, pads_row(1) + 40)
    s.wait_trace("drag row 1 snare")
    check(s.trace()[start:] == ["pads action 0 1 Kick 2", "pads action 1 1 Snare 2", "changing", "pads change 0",
                                "changed", "changing", "pads change -1", "changed", "pads cells Kick 2 Snare 2",
                                "changing", "pads change 1", "changed", "drag row 1 snare"],
          "editable cells and dragging: %r" % s.trace()[start:])
    # DragRow answering True: the row's drag item goes through the system's drag and drop, with the
    # button held, to the canvas under Zones, which takes text.
    s.key("d")
    start = len(s.trace())
    s.drag(ox + 280 + 40, pads_row(0), ox + 20 + 120, oy + 180 + 50)
    s.wait_trace("tray drop Kick 2")
    check(s.trace()[start:] == ["changing", "pads change 0", "changed", "drag row 0 kick", "tray drop Kick 2"],
          "a row dragged onto the canvas: %r" % s.trace()[start:])
    s.click(ox + 20 + 150, oy + 20 + 21 + 3)
    s.key("q")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


def tabs(s):
    """A tab panel shows the controls of its selected page lying inside it and hides the other
    pages' (a control of a page outside the panel stays), on screen as well: its titles and frame
    drawn, the page's controls over it, nothing where the other page's lie; clicks reach the
    controls over it; a click on a tab, the Right key and Value set from code (the same page again
    included) each raise one Change; a page that does not exist is refused."""
    s.wait_window("Velt tabs")
    s.wait_trace("open 1")

    def shown():
        """The page controls and the tab control as the system shows them: {text: window}."""
        return {w.text if w.cls.lower() == "button" else w.cls.lower(): w for w in s.windows() if not w.top}

    def visible():
        return sorted(text for text, w in shown().items() if w.visible and text in ("Loud", "Add zone", "Outside"))

    check(visible() == ["Add zone", "Outside"], "page 2 shows %r" % visible())
    panel = shown()["systabcontrol32"]

    def check_drawn(name, page_controls, hidden):
        """The tab titles are drawn along the panel's top, the selected page's controls on it and
        nothing where the other page's control lies."""
        shot = s.screenshot(name)
        body = shot.pixel(panel.right - 20, panel.bottom - 20)  # the page, where nothing lies
        dark = lambda w: shot.share(w.left, w.top_y, w.right, w.bottom, (0, 0, 0), 80)
        strip = shot.share(panel.left + 2, panel.top_y + 2, panel.left + 90, panel.top_y + 18, (0, 0, 0), 80)
        check(strip > 0.02, "%s: no tab titles drawn (%.3f dark)" % (name, strip))
        edge = shot.share(panel.left + 10, panel.bottom - 1, panel.right - 10, panel.bottom, body, 8)
        check(edge < 0.5, "%s: the panel's bottom edge is not drawn (%.2f like the page)" % (name, edge))
        for text in page_controls:
            check(dark(shown()[text]) > 0.02, "%s: %r is not drawn (%.3f dark)" % (name, text, dark(shown()[text])))
        w = shown()[hidden]
        bare = shot.share(w.left, w.top_y, w.right, w.bottom, body, 8)
        check(bare > 0.98, "%s: %r of the other page shows (%.3f like the page)" % (name, hidden, bare))

    time.sleep(0.5)
    check_drawn("page2.png", ["Add zone"], "Loud")
    first_tab = (panel.left + 15, panel.top_y + 10)
    s.click(*first_tab)
    s.wait_trace("change 0")
    check(visible() == ["Loud", "Outside"], "page 1 shows %r" % visible())
    time.sleep(0.5)
    check_drawn("page1.png", ["Loud"], "Add zone")
    s.click(*shown()["Loud"].centre())
    s.wait_trace("loud True")
    s.click(*first_tab)
    s.key("Right")
    s.wait_trace("change 1")
    check(visible() == ["Add zone", "Outside"], "page 2 again shows %r" % visible())
    s.click(*shown()["Add zone"].centre())
    s.wait_trace("add zone")
    s.focus("Velt tabs")
    s.key("v")
    s.wait_trace("value 1")
    check(s.trace() == ["open 1", "change 0", "loud True", "change 1", "add zone", "change 1", "change 1", "value 1"],
          "tab panel events: %r" % s.trace())
    s.key("q")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


def canvas(s):
    """Scroll moves what a canvas shows (the uncovered strip is painted again) and the controls it
    encloses, without repainting them; a scroll by nothing does nothing; a backdrop set later shows
    at the canvas's corner under what Paint draws."""
    win = s.wait_window("Velt canvas")
    s.wait_trace("open")
    ox, oy = win.left + 20, win.top_y + 20  # the canvas's corner
    green, blue = (0, 160, 0), (0, 0, 255)
    knob = lambda: [w for w in s.windows() if w.text == "Knob"][0]
    before = knob()
    time.sleep(1)
    shot = s.screenshot("canvas1.png")
    check(shot.share(ox + 12, oy + 12, ox + 28, oy + 28, green, 40) > 0.9, "the canvas's square is not drawn")
    check(shot.share(ox + 42, oy + 12, ox + 58, oy + 28, green, 40) == 0, "green right of the square")
    s.focus("Velt canvas")
    s.key("s")
    s.wait_trace("knob 150 60")
    time.sleep(1)
    shot = s.screenshot("canvas2.png")
    check(shot.share(ox + 42, oy + 12, ox + 58, oy + 28, green, 40) > 0.9, "the square did not move with the scroll")
    check(shot.share(ox + 12, oy + 12, ox + 28, oy + 28, green, 40) > 0.9, "the uncovered strip is not painted again")
    after = knob()
    check((after.left - before.left, after.top_y - before.top_y) == (30, 0), "the button moved from %r to %r" % (before, after))
    s.key("b")
    s.wait_trace("backdrop 20")
    time.sleep(1)
    shot = s.screenshot("canvas3.png")
    check(shot.share(ox + 1, oy + 1, ox + 9, oy + 9, blue, 40) > 0.9, "the backdrop is not drawn at the corner")
    check(shot.share(ox + 12, oy + 12, ox + 28, oy + 28, green, 40) > 0.9, "Paint does not draw over the backdrop")
    s.key("q")
    check(s.finish() == 0, "the program did not end cleanly")


def pointer(s):
    """Each MouseDown sees the right button and the modifier keys of its own click; the application's
    cursor wins over the window's and both show at once when set, and the window's is chosen again
    when the mouse moves."""
    win = s.wait_window("Velt pointer")
    x, y = win.centre()
    s.focus("Velt pointer")
    steps = [
        ({}, ["down 1 right False keys ---- shows arrow", "app cursor shows watch kept True"]),
        ({"button": 3, "holding": ["shift"]}, ["down 2 right True keys S--- shows watch",
                                               "window cursor shows watch kept True"]),
        ({"holding": ["ctrl"]}, ["down 3 right False keys -C-M shows watch", "app cursor cleared shows ibeam True",
                                 "set by hand shows cross"]),
    ]
    for how, lines in steps:
        before = len(s.trace())
        s.click(x, y, **how)
        s.wait_trace(lines[-1])
        check(s.trace()[before:] == lines, "after click %r: %r" % (how, s.trace()[before:]))
    s.move(x + 5, y + 5)
    s.wait_trace("moved shows ibeam")
    s.click(x, y)
    s.wait_trace("window cursor cleared shows arrow True")
    check("down 4 right False keys ---- shows ibeam" in s.trace(), "fourth click: %r" % s.trace())
    code = s.finish()
    check(code == 0, "exit code %d" % code)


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

def appearance(s):
    """The appearance library's controls as a person uses them: LittleArrows raise Up or Down once
    per press and repeat only on moves after 240 milliseconds, not while dragged off their half;
    each control draws at the places its drawing gives (separator lines at the middle rows or
    columns, triangles, the picture centred in its well, bevel rings only while enabled); presses on
    placard, arrow, triangle, well and bevel buttons raise their events, a menu choice sets
    MenuValue; a window closed from inside an Up handler goes cleanly; 10,000 redraws leave no GDI
    object behind."""
    win = s.wait_window("Velt appearance")
    ox, oy = win.left, win.top_y
    end = time.time() + 30
    while not any(l.startswith("colours ") for l in s.trace()):
        check(time.time() < end, "no colours line: %r" % s.trace())
        time.sleep(0.2)
    native = lambda h: (int(h, 16) & 0xFF, (int(h, 16) >> 8) & 0xFF, int(h, 16) >> 16)
    face, shadow, light = (native(h) for h in next(l for l in s.trace() if l.startswith("colours ")).split()[1:])
    check(s.trace()[:3] == ["image 10", "rows One||Two|Three|", "caption Toggle font System 12 align 3"],
          "start-up: %r" % s.trace())
    black, grey, white, red = (0, 0, 0), (0xC0, 0xC0, 0xC0), (255, 255, 255), (255, 0, 0)

    def expect(shot, regions):
        for what, (l, t, r, b), colour in regions:
            share = shot.share(ox + l, oy + t, ox + r, oy + b, colour, tolerance=8)
            check(share > 0.95, "%s: %.2f of (%d,%d)-(%d,%d) has colour %r" % (what, share, l, t, r, b, colour))

    shot = s.screenshot("appearance.png")
    expect(shot, [
        ("separator shadow row top+2", (20, 72, 196, 73), shadow), ("separator highlight row top+3", (20, 73, 196, 74), light),
        ("above the separator", (20, 70, 196, 72), face),
        ("upright shadow column left+3", (203, 20, 204, 110), shadow),
        ("upright highlight column left+4", (204, 20, 205, 110), light),
        ("left of the upright", (200, 20, 203, 110), face),
        ("up arrow's light edge", (21, 2 + 20, 22, 29), light), ("up arrow's triangle", (26, 25, 27, 27), black),
        ("down arrow's triangle", (26, 35, 27, 37), black), ("arrows frame", (20, 20, 33, 21), black),
        ("disabled triangle", (56, 25, 57, 27), grey), ("beside the larger arrows", (64, 20, 80, 60), face),
        ("below the larger arrows", (50, 44, 80, 60), face),
        ("popup arrow facing down", (303, 21, 306, 22), black), ("below the popup arrow", (300, 26, 320, 40), face),
        ("closed triangle pointing right", (333, 24, 335, 27), light),
        ("left-facing closed triangle", (355, 24, 357, 27), light), ("left of it", (351, 21, 353, 23), face),
        ("picture centred in the well", (231, 91, 241, 101), red), ("well around the picture", (223, 83, 230, 90), white),
        ("well's dark red edge", (220, 84, 221, 108), (0x99, 0, 0)), ("well's frame", (221, 84, 222, 108), black),
        ("bevel frame", (20, 135, 21, 150), black), ("three rings", (21, 135, 24, 150), light),
        ("inside the rings", (24, 134, 30, 136), face),
        ("disabled bevel has no rings", (221, 135, 224, 150), face),
        ("menu mark", (188 + 3, 146 + 1, 188 + 6, 146 + 2), black),
    ])
    caption = [shot.pixel(x, y) for x in range(ox + 240, ox + 280) for y in range(oy + 133, oy + 151)]
    near = lambda p, c: all(abs(a - b) <= 8 for a, b in zip(p, c))
    check(any(near(p, shadow) for p in caption) and any(near(p, light) for p in caption),
          "the disabled caption is not engraved in shadow and highlight")

    def clicks(x, y, lines, what):
        before = len(s.trace())
        seen = s.trace().count(lines[-1]) if lines else 0
        s.click(ox + x, oy + y)
        if lines:
            s.wait_trace(lines[-1], count=seen + 1)
        else:
            time.sleep(0.5)
        check(s.trace()[before:] == lines, "%s: %r" % (what, s.trace()[before:]))

    clicks(26, 24, ["up"], "a click on the up arrow")
    clicks(26, 37, ["down"], "a click on the down arrow")
    clicks(56, 24, [], "a click on disabled arrows")
    clicks(56, 37, [], "a click on disabled arrows")

    before = len(s.trace())
    seen = s.trace().count("up")
    s.press(ox + 26, oy + 24)
    s.wait_trace("up", count=seen + 1)
    held = s.screenshot("held.png")
    expect(held, [("pressed up arrow's dark edge", (21, 23, 22, 29), shadow), ("pressed triangle", (27, 26, 28, 28), black)])
    time.sleep(0.5)
    check(s.trace()[before:] == ["up"], "held without moving: %r" % s.trace()[before:])
    s.move(ox + 27, oy + 24)
    s.move(ox + 26, oy + 25)
    check(s.trace()[before:] == ["up"] * 3, "moves within the held up arrow: %r" % s.trace()[before:])
    s.move(ox + 26, oy + 37)
    off = s.screenshot("off.png")
    expect(off, [("dragged off: up arrow unpressed", (21, 23, 22, 29), light),
                 ("dragged off: down arrow unpressed", (21, 34, 22, 40), light)])
    check(s.trace()[before:] == ["up"] * 3, "moved onto the down arrow: %r" % s.trace()[before:])
    s.move(ox + 26, oy + 24)
    check(s.trace()[before:] == ["up"] * 4, "back on the up arrow: %r" % s.trace()[before:])
    s.release()
    time.sleep(0.3)
    check(s.trace()[before:] == ["up"] * 4, "after the release: %r" % s.trace()[before:])
    expect(s.screenshot("released.png"), [("released: up arrow unpressed", (21, 23, 22, 29), light)])

    before = len(s.trace())
    s.drag(ox + 230, oy + 30, ox + 260, oy + 40)
    s.wait_trace("placard up 260,40")
    seen = s.trace()[before:]
    check(seen[0] == "placard down 230,30" and seen[-1] == "placard up 260,40" and "placard drag" in seen
          and set(seen[1:-1]) == {"placard drag"}, "placard: %r" % seen)
    clicks(304, 22, ["arrow down 304,22"], "popup arrow")
    clicks(335, 25, ["disclosed True"], "disclosure triangle")
    time.sleep(0.3)
    expect(s.screenshot("open.png"), [("open triangle points down", (333, 23, 338, 25), light),
                                      ("where the closed one was", (332, 27, 334, 30), face)])
    clicks(335, 23, ["disclosed False"], "disclosure triangle again")
    clicks(236, 96, ["well down 236,96", "well up 236,96"], "image well")

    square = [(ox + x, oy + y) for x in range(300, 316) for y in range(80, 96)]
    pixels = lambda img: [img.pixel(x, y) for x, y in square]
    first = pixels(s.screenshot("busy1.png"))
    seen = looks_until_changed(s, pixels, first, "busy2.png")
    check(seen[-1] != first and black in first, "the chasing arrows do not turn")

    clicks(60, 142, ["toggle True", "performed"], "bevel button")
    clicks(60, 142, ["toggle False", "performed"], "bevel button again")
    before = len(s.trace())
    s.press(ox + 60, oy + 142)
    expect(s.screenshot("bevel.png"), [("pressed bevel's dark ring", (21, 135, 22, 150), shadow)])
    s.move(ox + 60, oy + 180)
    expect(s.screenshot("bevel_off.png"), [("dragged off the bevel button", (21, 135, 22, 150), light)])
    s.release()
    time.sleep(0.3)
    check(s.trace()[before:] == [], "a press released outside raised %r" % s.trace()[before:])
    clicks(260, 142, [], "disabled bevel button")

    s.focus("Velt appearance")
    before = len(s.trace())
    s.click(ox + 160, oy + 142)
    time.sleep(1)
    s.key("Down", "Down", "Return")
    s.wait_trace("menu 2")
    s.click(ox + 160, oy + 142)
    time.sleep(1)
    s.key("Escape")
    time.sleep(0.5)
    check(s.trace()[before:] == ["menu 2"], "menu: %r" % s.trace()[before:])

    s.focus("Velt appearance")
    s.key("w")
    closer = s.wait_window("Velt closer")
    before = len(s.trace())
    s.click(closer.left + 16, closer.top_y + 14)
    s.wait_trace("closer handler ends")
    s.wait_gone("Velt closer")
    check(s.trace()[before:] == ["closer up", "closer closed", "closer handler ends"], "closer: %r" % s.trace()[before:])
    clicks(26, 24, ["up"], "arrows after the other window closed")

    s.focus("Velt appearance")
    s.key("g")
    end = time.time() + 600
    while not any(l.startswith("redrawn: ") for l in s.trace()):
        check(time.time() < end, "the redraws did not end")
        time.sleep(1)
    words = next(l for l in s.trace() if l.startswith("redrawn: ")).split()
    objects, slots = int(words[2]), int(words[4])
    # A leak of one object per redraw would use up thousands of slots.
    check(objects == 0 and slots < 100, "after 10,000 redraws: %d more GDI objects, %d more slots" % (objects, slots))
    s.focus("Velt appearance")
    s.key("q")
    check(s.finish() == 0, "the program did not end cleanly")


def mdi(s):
    """With MultipleDocument the program opens its frame (640 x 480, its caption from Settings) and
    makes its document windows inside it, at the frame's choice of place and the size described. A
    menu shortcut runs in the active document window, another opens a second window through the
    application; Ctrl+F6 activates the other window and Ctrl+F4 closes the active one. The frame
    stays without document windows; closing it asks the application and quits."""
    frame = s.wait_window("Velt frame")
    check(frame.cls.upper() == "VT_MDIFRAME", "frame %r" % frame)
    check((frame.frame[2] - frame.frame[0], frame.frame[3] - frame.frame[1]) == (640, 480), "frame size %r" % (frame.frame,))

    def documents(titles):
        """The document windows once their titles are those: {title: window}, and the tree."""
        end = time.time() + 30
        while True:
            tree = s.windows()
            docs = {w.text: w for w in tree if not w.top and w.cls.upper() == "VT_MDICHILD"}
            if sorted(docs) == sorted(titles) or time.time() > end:
                check(sorted(docs) == sorted(titles), "document windows %r, expected %r" % (sorted(docs), titles))
                return docs, tree

    docs, tree = documents(["Velt doc"])
    client = next(w for w in tree if w.cls.upper() == "MDICLIENT")
    check(client.parent.upper() == "VT_MDIFRAME", "the frame's client lies in %r" % client.parent)
    doc = docs["Velt doc"]
    check(doc.parent.upper() == "MDICLIENT", "the document window lies in %r" % doc.parent)
    check((doc.right - doc.left, doc.bottom - doc.top_y) == (240, 120), "document client area %r" % doc)
    check(client.left <= doc.frame[0] and doc.frame[2] <= client.right and client.top_y <= doc.frame[1],
          "the document window %r lies outside the frame's client %r" % (doc, client))
    check(frame.top_y > frame.frame[1] + 30, "no menu bar over the frame's client area: %r" % (frame.frame,))
    button = next(w for w in tree if w.text == "OK")
    check((button.left, button.top_y) == (doc.left + 20, doc.top_y + 20), "the button lies at %r in %r" % (button, doc))
    s.focus("Velt frame")
    s.key("ctrl+n")
    docs, _ = documents(["Velt doc", "Velt doc 2"])
    check(docs["Velt doc 2"].parent.upper() == "MDICLIENT", "the second window lies in %r" % docs["Velt doc 2"].parent)
    steps = [("ctrl+w", "who Velt doc 2"), ("ctrl+F6", None), ("ctrl+w", "who Velt doc"),
             ("ctrl+F4", "close Velt doc"), ("ctrl+w", "who Velt doc 2"), ("ctrl+F4", "close Velt doc 2")]
    for key, line in steps:
        count = s.trace().count(line) + 1 if line else 0
        s.key(key)
        if line:
            s.wait_trace(line, count=count)
    documents([])
    time.sleep(1)
    check(s.proc.poll() is None, "the program ended with its last document window")
    s.wait_window("Velt frame")
    s.focus("Velt frame")
    s.key("alt+F4")
    s.wait_trace("app close")
    check(s.finish() == 0, "the program did not end cleanly")
    check(s.trace() == ["open", "open", "who Velt doc 2", "who Velt doc", "close Velt doc", "who Velt doc 2",
                        "close Velt doc 2", "app close"], "events: %r" % s.trace())


def drawinto(s):
    """DrawInto draws a window's controls into a picture with the window's corner at the point given
    (shapes, a static text, a push button the system draws; not a hidden control), and gives the
    picture's origin back: a square drawn afterwards at (0, 0) lands there."""
    win = s.wait_window("Velt shown")
    s.wait_trace("drawn")
    s.wait_window("Velt source")
    time.sleep(1)
    shot = s.screenshot("drawinto.png")
    px, py = win.left + 10, win.top_y + 10  # the picture's corner: the canvas's
    face = shot.pixel(win.left + 230, win.top_y + 180)  # the window's own background, as the system draws faces
    white, red, blue, green, black = (255, 255, 255), (255, 0, 0), (0, 0, 255), (0, 160, 0), (0, 0, 0)
    regions = [  # picture coordinates: the Source window's (x, y) lies at (40 + x, 30 + y)
        ("red rectangle", (53, 43, 87, 67), red, 0.95, None),
        ("blue oval", (112, 52, 128, 68), blue, 0.95, None),
        ("static text", (150, 40, 190, 70), green, 0.03, None),
        ("button face", (52, 92, 138, 118), face, 0.5, 8),
        ("button text and frame", (50, 90, 140, 120), black, 0.02, 80),
        ("hidden rectangle", (152, 92, 188, 118), white, 0.95, None),
        ("nothing at the window's own place", (12, 12, 38, 28), white, 0.95, None),
        ("square at the origin", (1, 1, 5, 5), black, 0.9, None),
        ("no square at the moved origin", (41, 31, 45, 35), white, 0.95, None),
    ]
    for what, (l, t, r, b), colour, least, tolerance in regions:
        share = shot.share(px + l, py + t, px + r, py + b, colour, tolerance or 40)
        check(share >= least, "%s: %.3f of the region has the colour %r" % (what, share, colour))
    s.focus("Velt shown")
    s.key("q")
    check(s.finish() == 0, "the program did not end cleanly")


# Programs whose steps take longer than the usual two minutes under Wine.
LIMITS = {"appearance": 900}


def movie_controller(s):
    """The standard controller's bar (a play triangle on the button face, then the time line) shows
    in the player's pane once the window is up and again after another window covered it; a click
    on the play button plays the movie."""
    win = s.wait_window("Velt movie")
    s.wait_trace("attached 200 x 60")
    bottom = win.top_y + 80  # the bar: the pane's last 16 rows
    cx, cy = win.left + 20 + 8, bottom - 8  # the button's centre

    def check_bar(shot, when):
        check(shot.share(cx - 3, cy - 2, cx, cy + 3, (0, 0, 0)) > 0.8, "no play triangle %s" % when)
        check(shot.share(win.left + 40, cy - 1, win.left + 210, cy + 1, (128, 128, 128)) > 0.8,
              "no time line %s" % when)

    time.sleep(1)
    check_bar(s.screenshot("shown.png"), "once the window showed")
    s.focus("Velt movie")
    s.key("c")
    s.wait_trace("uncovered")
    time.sleep(1)
    check_bar(s.screenshot("uncovered.png"), "after the window was uncovered")
    s.click(cx, cy)
    s.wait_trace("play event")
    s.focus("Velt movie")
    s.key("q")
    check(s.finish() == 0, "the program did not end cleanly")


def bindings(s):
    """Binding lines connect a window's controls when it opens, through the library's binders: a
    check box clicked on and off enables and disables the button bound to it and tells the receiver
    of its checked action; a push button's click reaches its receiver's PerformAction before its own
    Action; a list provider fills a pop-up menu, whose chosen row's tag fills and enables the bound
    field; a list's selection enables a button and fills a field with the selected row's cell.
    Unknown part names answer Nil, and a binding to a missing part is skipped."""
    win = s.wait_window("Velt bindings")
    s.wait_trace("opened")
    check(s.trace() == ["rows 3 Kick Hat", "unknown parts nil nil nil nil", "known parts part part part",
                        "perform PlayLog", "opened"], "while opening: %r" % s.trace())
    ox, oy = win.left, win.top_y

    def button(caption):
        return [w for w in s.windows() if not w.top and w.cls.lower() == "button" and w.text == caption][0]

    def field(index):
        return [w for w in s.windows() if not w.top and w.cls.lower() in ("edit", "richedit")][index]

    def states():
        """The Save button's and the fields' states, and the Done button's."""
        note, zone = field(0), field(1)
        return (button("Save").enabled, note.text, note.enabled, zone.text, zone.enabled, button("Done").enabled)

    check(states() == (False, "", False, "", False, False), "bound states at opening: %r" % (states(),))
    start = len(s.trace())
    s.click(ox + 30, oy + 30)  # the check box's square: on
    s.wait_trace("perform CheckLog")
    check(button("Save").enabled, "the checked box did not enable Save")
    s.click(*button("Save").centre())
    s.wait_trace("save action")
    s.click(ox + 30, oy + 30)  # off again
    deadline = time.time() + 10
    while button("Save").enabled and time.time() < deadline:
        time.sleep(0.2)
    check(not button("Save").enabled, "the unchecked box left Save enabled")
    s.click(*button("Save").centre())  # disabled: nothing
    check(s.trace()[start:] == ["perform CheckLog", "perform SaveLog", "save action"], "actions: %r" % s.trace()[start:])
    # The pop-up's list opens under it; its first row is Kick, tagged "note 36".
    s.click(ox + 80, oy + 100)
    s.click(ox + 60, oy + 118)
    s.wait_trace("kind Kick yes")
    check(states()[1:3] == ("note 36", True), "the tag's field after choosing Kick: %r" % (states(),))
    # The list's second row: its second cell fills the zone field, the selection enables Done.
    s.click(ox + 60, oy + 131 + 20)
    deadline = time.time() + 10
    while field(1).text != "loud" and time.time() < deadline:
        time.sleep(0.2)
    check(states()[3:] == ("loud", True, True), "after selecting Zone 2: %r" % (states(),))
    s.click(*button("Done").centre())
    s.wait_trace("done")
    code = s.finish()
    check(code == 0, "exit code %d" % code)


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
        session = UiSession(program, work, timeout=LIMITS.get(name, 120))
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
