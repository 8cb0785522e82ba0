#!/usr/bin/env python3
"""run_editor.py: the drum-kit editor out of the normal build (KX9.exe), used as a person uses it
in one run under the Wine fixture: the layout of its 84 controls against the table below, then
clicks, typing, Tab, the little arrows, the zone list, copy and paste, the real Open and Save
dialogs, a drop of two sound files, "Play" with the sound device routed to files, About, Quit.
What the window shows is read back through the inspector; what reached the kit model is read from
the kit files the editor saves. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tests", "ui"))
sys.path.insert(0, os.path.join(root, "tests", "media"))
from ui import UiSession, lines_of  # noqa: E402
import sound_files  # noqa: E402

TITLE = "KX9 Drum-Kit Editor"
CONVERTED = ("This file is an Apple Macintosh KX-9 Script. It will be converted and saved with the new name "
             "pcmac.txt. Please reopen the converted file!")

# The window's controls in creation order: name, kind, left, top, width, height, caption or
# initial text (None where the control shows none). Kinds: edit, radio, push, check (native
# controls the inspector reads), and list, label, arrows, separator, player (drawn by the runtime).
CONTROLS = [
    ("txtInstrumentName", "edit", 203, 56, 244, 18, "Instrument 1"),
    ("txtKeyLo", "edit", 203, 86, 39, 18, "0"),
    ("txtKeyHi", "edit", 260, 86, 39, 18, "0"),
    ("txtGroup", "edit", 338, 86, 39, 18, "0"),
    ("txtVoices", "edit", 396, 86, 39, 18, "0"),
    ("txtVelLo", "edit", 204, 254, 39, 18, "1"),
    ("txtVelHi", "edit", 262, 254, 39, 18, "127"),
    ("txtVolL", "edit", 337, 254, 39, 18, "1"),
    ("txtVolR", "edit", 395, 254, 39, 18, "1"),
    ("txtSampleName", "edit", 204, 310, 157, 18, "no sample"),
    ("txtMidiNote", "edit", 380, 327, 54, 18, "60"),
    ("txtSampleOffset", "edit", 204, 365, 94, 18, "0"),
    ("txtSampleLength", "edit", 313, 365, 132, 18, "0"),
] + [("RadioButton%d" % k, "radio", 11 if k <= 9 else 97, [44, 69, 94, 119, 145, 170, 195, 220, 246][(k - 1) % 9],
      90, 20, "Instrument %d" % k) for k in range(1, 19)] + [
    ("Separator1", "separator", 11, 289, 176, 4, None),
    ("Separator2", "separator", 186, 44, 6, 351, None),
    ("PushButton1", "push", 13, 319, 170, 16, "Load"),
    ("PushButton2", "push", 13, 338, 170, 16, "Save"),
    ("ListBoxVelocityZones", "list", 204, 135, 242, 101, None),
    ("StaticText3", "label", 313, 353, 87, 12, "Sample Length"),
    ("StaticText2", "label", 204, 353, 80, 13, "Sample Offset"),
    ("StaticText4", "label", 380, 315, 60, 12, "Center Key"),
    ("LittleArrows4", "arrows", 433, 322, 13, 23, None),
    ("StaticText5", "label", 205, 298, 60, 12, "File Name"),
    ("btnLoadPlay", "push", 204, 329, 94, 16, "Select File Name"),
    ("btnPlaySample", "push", 301, 329, 60, 16, "Play"),
    ("StaticText6", "label", 204, 242, 60, 12, "Vel. Lo"),
    ("LittleArrows5", "arrows", 242, 249, 13, 23, None),
    ("StaticText7", "label", 262, 242, 60, 12, "Vel. Hi"),
    ("LittleArrows6", "arrows", 300, 249, 13, 23, None),
    ("StaticText8", "label", 259, 74, 60, 12, "Key Hi"),
    ("StaticText9", "label", 203, 74, 51, 12, "Key Lo"),
    ("LittleArrows8", "arrows", 241, 81, 13, 23, None),
    ("StaticText10", "label", 337, 242, 60, 12, "Vol. L"),
    ("LittleArrows9", "arrows", 375, 249, 13, 23, None),
    ("StaticText11", "label", 394, 242, 60, 12, "Vol. R"),
    ("LittleArrows10", "arrows", 433, 249, 13, 23, None),
    ("CheckBoxLinkLundR", "check", 365, 272, 80, 14, "Link L+R"),
    ("PushButton8", "push", 13, 379, 170, 16, "About KX9 Drum-Kit Editor"),
    ("PushButton9", "push", 204, 119, 60, 14, "Add"),
    ("PushButton10", "push", 266, 119, 60, 14, "Remove"),
    ("StaticText1", "label", 203, 44, 96, 12, "Name"),
    ("PushButton7", "push", 11, 270, 80, 14, "Copy Instrument"),
    ("PushButton12", "push", 97, 270, 84, 14, "Paste Instrument"),
    ("StaticText13", "label", 351, 1, 96, 12, "Kit Infos"),
    ("Separator3", "separator", 193, 111, 253, 3, None),
    ("StaticText14", "label", 349, 115, 96, 12, "Velo Zone"),
    ("Separator4", "separator", 193, 290, 253, 3, None),
    ("StaticText15", "label", 352, 294, 96, 12, "Sample"),
    ("LittleArrows7", "arrows", 298, 81, 13, 23, None),
    ("StaticText12", "label", 338, 74, 60, 12, "Group"),
    ("LittleArrows1", "arrows", 376, 81, 13, 23, None),
    ("LittleArrows11", "arrows", 434, 81, 13, 23, None),
    ("StaticText16", "label", 396, 74, 60, 12, "Voices"),
    ("Separator5", "separator", 13, 37, 435, 4, None),
    ("StaticText17", "label", 349, 41, 96, 12, "Instrument"),
    ("txtSetName", "edit", 13, 13, 140, 18, ""),
    ("StaticText18", "label", 13, 1, 96, 12, "Kit Name"),
    ("txtDirectory", "edit", 161, 13, 129, 18, ""),
    ("StaticText19", "label", 161, 1, 123, 12, "Sample Directory"),
    ("txtCopyrightInfo", "edit", 308, 13, 140, 18, ""),
    ("StaticText20", "label", 308, 1, 60, 12, "Copyright"),
    ("PushButton3", "push", 13, 300, 170, 16, "New"),
    ("PushButton4", "push", 13, 357, 170, 16, "Quit"),
    ("PushButton5", "push", 289, 12, 12, 20, ""),
    ("MoviePlayer1", "player", 205, 278, 13, 8, None),
    ("CheckBoxPlayToEnd", "check", 313, 386, 100, 9, "Play to end"),
]
BY_NAME = {c[0]: c for c in CONTROLS}
NATIVE = {"edit": "Edit", "radio": "Button", "push": "Button", "check": "Button"}  # window classes


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Editor:
    """The running editor. Each control of the window is a pane of its own (a child window of the
    window, in creation order, at the control's rectangle); a native control is a child of its pane."""

    def __init__(self, s):
        self.s = s
        self.main = s.wait_window(TITLE)

    def panes(self):
        """[(pane, native control or None)] of the main window, in creation order."""
        found, inside = [], False
        for w in self.s.windows():
            if w.top:
                inside = w.text == TITLE
                if inside:
                    self.main = w
            elif inside and w.depth == 1:
                found.append([w, None])
            elif inside and w.depth == 2 and found and found[-1][1] is None and w.cls.lower() in ("edit", "button"):
                found[-1][1] = w
        return found

    def control(self, name, panes=None):
        """The native window of a control."""
        panes = panes if panes is not None else self.panes()
        index = [c[0] for c in CONTROLS].index(name)
        check(len(panes) == len(CONTROLS), "%d panes, expected %d" % (len(panes), len(CONTROLS)))
        native = panes[index][1]
        check(native is not None, "%s has no native control" % name)
        return native

    def text(self, name):
        return self.control(name).text

    def texts(self, *names):
        panes = self.panes()
        return tuple(self.control(n, panes).text for n in names)

    def at(self, name, dx=None, dy=None):
        """Screen coordinates of a point of a control (its centre unless told)."""
        _, _, left, top, width, height, _ = BY_NAME[name]
        return (self.main.left + left + (width // 2 if dx is None else dx),
                self.main.top_y + top + (height // 2 if dy is None else dy))

    def click(self, name, dx=None, dy=None):
        self.s.click(*self.at(name, dx, dy))

    def arrow(self, name, up):
        """A click on the upper or lower arrow of a LittleArrows control."""
        self.click(name, 6, 5 if up else 17)

    def type_into(self, name, text, leave=True):
        """Replaces a field's text by typing, as a person does (click, select all, type), then
        leaves it with Tab unless told."""
        self.click(name)
        self.s.key("End", "shift+Home")
        if text.startswith("-") and len(text) > 1:
            # A lone "-" reads as 0 in an integer field, which shows "0" at once: the sign goes last.
            self.s.type(text[1:])
            self.s.key("Home")
            self.s.type("-")
        elif text:
            self.s.type(text)
        else:
            self.s.key("BackSpace")
        if leave:
            self.s.key("Tab")

    def wait_text(self, name, text, timeout=20):
        end = time.time() + timeout
        while True:
            got = self.text(name)
            if got == text or time.time() > end:
                check(got == text, "%s shows %r, expected %r" % (name, got, text))
                return
            time.sleep(0.3)


def answer_dialog(s, title, text):
    """Types a path into the system dialog titled title and presses Return, or presses Escape
    when text is None (again while the dialog stays open: a dialog that is not ready yet may miss
    the keys)."""
    end = time.time() + 60
    while time.time() < end:
        ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=s.env, capture_output=True,
                             text=True).stdout.split()
        if not ids:
            time.sleep(0.3)
            continue
        subprocess.run(["xdotool", "windowfocus", ids[0]], env=s.env)
        time.sleep(0.5)
        if text is None:
            subprocess.run(["xdotool", "key", "Escape"], env=s.env)
        else:
            subprocess.run(["xdotool", "key", "ctrl+a"], env=s.env)
            subprocess.run(["xdotool", "type", "--delay", "5", "--", text], env=s.env)
            subprocess.run(["xdotool", "key", "Return"], env=s.env)
        gone = time.time() + 5
        while time.time() < gone:
            left = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=s.env, capture_output=True,
                                  text=True).stdout.split()
            if ids[0] not in left:
                return
            time.sleep(0.2)
    raise AssertionError("the %s dialog did not take the path %s" % (title, text))


def read(path, timeout=20):
    """A file's bytes once it exists."""
    end = time.time() + timeout
    while not os.path.isfile(path) and time.time() < end:
        time.sleep(0.3)
    check(os.path.isfile(path), "no file %s" % path)
    time.sleep(0.5)
    return open(path, "rb").read()


def kit(zone_lines, name="", directory="", copyright=""):
    """A kit file as the editor writes it."""
    lines = ["vst samples,", name + ",", directory + ",", copyright + ",", ""] + zone_lines + ["-1", "",
                                                                                             "KX9 Drumkit Editor"]
    return "".join(l + "\r\n" for l in lines).encode("cp1252")


def zone(i, name, sample, offset="0", length="0", key=60, vel=(1, 127), keys=(0, 0), vol=("1", "1"), group=0,
         voices=0):
    return "%d,  %s,  %s,  %d,%s,%s,  %d,  %d,  %d,  %d,  %s,  %s,  %d,  %d," % (
        i, offset, length, key, name, sample, vel[0], vel[1], keys[0], keys[1], vol[0], vol[1], group, voices)


def layout(ed):
    """Every control stands where the table says, in creation order, the native ones with their
    caption or text and their first state; the player is hidden, everything else shown."""
    panes = ed.panes()
    check(len(panes) == len(CONTROLS), "%d panes, expected %d" % (len(panes), len(CONTROLS)))
    wrong = []
    for (pane, native), (name, kind, left, top, width, height, caption) in zip(panes, CONTROLS):
        f = pane.frame
        got = (f[0] - ed.main.left, f[1] - ed.main.top_y, f[2] - f[0], f[3] - f[1])
        if got != (left, top, width, height):
            wrong.append("%s at %r, expected %r" % (name, got, (left, top, width, height)))
        if pane.visible != (kind != "player"):
            wrong.append("%s visible=%s" % (name, pane.visible))
        if kind in NATIVE:
            if native is None or native.cls.lower() != NATIVE[kind].lower() or native.text != caption:
                wrong.append("%s shows %r, expected %s %r" % (name, native, NATIVE[kind], caption))
        elif native is not None:
            wrong.append("%s has a native control %r" % (name, native))
    check(not wrong, "layout:\n  " + "\n  ".join(wrong))
    states = {n: (ed.control(n, panes).enabled, ed.control(n, panes).checked)
              for n in ("RadioButton1", "RadioButton2", "RadioButton18", "btnPlaySample", "PushButton12",
                        "CheckBoxPlayToEnd", "CheckBoxLinkLundR", "PushButton1")}
    check(states == {"RadioButton1": (True, 1), "RadioButton2": (True, 0), "RadioButton18": (True, 0),
                     "btnPlaySample": (False, 0), "PushButton12": (False, 0), "CheckBoxPlayToEnd": (True, 1),
                     "CheckBoxLinkLundR": (True, 0), "PushButton1": (True, 0)}, "first states: %r" % states)
    main = ed.main
    check((main.right - main.left, main.bottom - main.top_y) == (466, 400), "client area %r" % main)


def number_fields(ed):
    """The integer fields normalise at once, clamp on leaving and step with their arrows; the
    volumes step by 0.05 up to 1 and by 0.1 above, the linked one alike; the centre key falls back
    to 60; commas never stay in a text field."""
    s = ed.s
    # (field, typed, shown at once, shown after leaving)
    typing = [
        ("txtVelLo", "12a", "12", "12"), ("txtVelLo", "0", "0", "1"), ("txtVelLo", "200", "200", "127"),
        ("txtVelLo", "", "0", "1"), ("txtVelHi", "4.", "4", "4"),
        ("txtKeyLo", "-5", "-5", "0"), ("txtKeyLo", "130", "130", "127"), ("txtKeyHi", "x", "0", "0"),
        ("txtGroup", "300", "300", "300"), ("txtVoices", "-7", "-7", "-7"),
        ("txtMidiNote", "130", "130", "60"), ("txtMidiNote", "-3", "-3", "0"), ("txtMidiNote", "12a", "12a", "12"),
        ("txtVolL", "9", "9", "8"), ("txtVolL", "-1", "-1", "0"), ("txtVolL", "5x", "5x", "5"), ("txtVolR", ".50", ".50", "0.5"),
        ("txtInstrumentName", "Kick,", "Kick", "Kick"), ("txtSampleOffset", "12,", "12", "12"),
        ("txtSetName", "My Kit,", "My Kit", "My Kit"), ("txtSampleLength", ",", "", ""), ("txtSampleName", "", "", "no sample"),
    ]
    for field, typed, at_once, after in typing:
        ed.type_into(field, typed, leave=False)
        ed.wait_text(field, at_once)
        s.key("Tab")
        ed.wait_text(field, after)
    # The key range and the velocity range keep low <= high when a field is left:
    # (low field, high field, low and high before, field set, value, low and high after)
    for low, high, before, set_field, value, expect in [
            ("txtVelLo", "txtVelHi", ("1", "80"), "txtVelLo", "100", ("100", "100")),
            ("txtVelLo", "txtVelHi", ("50", "60"), "txtVelHi", "20", ("20", "20")),
            ("txtKeyLo", "txtKeyHi", ("0", "10"), "txtKeyLo", "50", ("50", "50")),
            ("txtKeyLo", "txtKeyHi", ("30", "40"), "txtKeyHi", "20", ("20", "20"))]:
        ed.type_into(high, before[1])
        ed.type_into(low, before[0])
        ed.type_into(set_field, value)
        check(ed.texts(low, high) == expect, "%s=%s: %r" % (set_field, value, ed.texts(low, high)))
    check(ed.text("RadioButton1") == "Kick", "the radio button shows %r" % ed.text("RadioButton1"))

    # (arrows, up, field, before, after)
    steps = [
        ("LittleArrows5", True, "txtVelLo", "126", "127"), ("LittleArrows5", True, "txtVelLo", "127", "127"),
        ("LittleArrows5", False, "txtVelLo", "1", "1"), ("LittleArrows5", False, "txtVelLo", "2", "1"),
        ("LittleArrows6", False, "txtVelHi", "128", "127"), ("LittleArrows8", True, "txtKeyLo", "-1", "0"),
        ("LittleArrows8", False, "txtKeyLo", "0", "0"), ("LittleArrows7", True, "txtKeyHi", "5", "6"),
        ("LittleArrows1", True, "txtGroup", "300", "127"), ("LittleArrows11", False, "txtVoices", "3", "2"),
        ("LittleArrows4", True, "txtMidiNote", "127", "127"), ("LittleArrows4", True, "txtMidiNote", "126", "127"),
        ("LittleArrows4", False, "txtMidiNote", "0", "0"), ("LittleArrows4", False, "txtMidiNote", "0.5", "0"),
        ("LittleArrows9", True, "txtVolL", "0.9", "0.95"), ("LittleArrows9", True, "txtVolL", None, "1"),
        ("LittleArrows9", True, "txtVolL", None, "1.1"), ("LittleArrows9", True, "txtVolL", "8", "8"),
        ("LittleArrows9", False, "txtVolL", "1.1", "1"), ("LittleArrows9", False, "txtVolL", None, "0.95"),
        ("LittleArrows9", False, "txtVolL", "0", "0"), ("LittleArrows10", True, "txtVolR", "7.9", "8"),
        ("LittleArrows10", True, "txtVolR", None, "8"),
    ]
    for arrows, up, field, before, after in steps:  # before None: the field as the last step left it
        if before is not None:
            ed.type_into(field, before, leave=False)
        ed.arrow(arrows, up)
        ed.wait_text(field, after)
        s.key("Tab")
    # Linked volumes: the other field moves by the same step; at 8 it is only reformatted.
    ed.click("CheckBoxLinkLundR", 6)
    for up, left, right, expect in [(True, "0.9", "0.5", ("0.95", "0.55")), (True, None, None, ("1", "0.6")),
                                    (True, None, None, ("1.1", "0.7")), (True, "8", ".25", ("8", "0.25")),
                                    (False, "1.1", "0", ("1", "0")), (False, ".5", "5", ("0.45", "4.95"))]:
        if left is not None:
            ed.type_into("txtVolL", left)
            ed.type_into("txtVolR", right)
        ed.arrow("LittleArrows9", up)
        check(ed.texts("txtVolL", "txtVolR") == expect,
              "linked %s from %s/%s: %r" % ("up" if up else "down", left, right, ed.texts("txtVolL", "txtVolR")))
        s.key("Tab")
    ed.click("CheckBoxLinkLundR", 6)
    # Holding the up arrow steps once; moving while it is held repeats.
    ed.type_into("txtVoices", "10")
    x, y = ed.at("LittleArrows11", 6, 5)
    xdo = lambda *a: subprocess.run(["xdotool"] + [str(v) for v in a], env=s.env, check=True)
    xdo("mousemove", "--sync", x, y)
    xdo("mousedown", 1)
    time.sleep(0.6)
    check(ed.text("txtVoices") == "11", "held arrow: %r" % ed.text("txtVoices"))
    for dx in (1, 2, 3):
        xdo("mousemove", "--sync", x + dx, y)
        time.sleep(0.3)
    xdo("mouseup", 1)
    time.sleep(0.5)
    check(ed.text("txtVoices") == "14", "arrow held while moving: %r" % ed.text("txtVoices"))


def play_to_end(ed):
    """A sample length of 0 and a set "Play to end" go together."""
    for typed, length, box in [("5", "5", 0), ("0", "0", 1), ("12", "12", 0)]:
        ed.type_into("txtSampleLength", typed, leave=False)
        check((ed.text("txtSampleLength"), ed.control("CheckBoxPlayToEnd").checked) == (length, box),
              "length %r: %r" % (typed, (ed.text("txtSampleLength"), ed.control("CheckBoxPlayToEnd").checked)))
    ed.s.key("Tab")
    for length, box in [("0", 1), ("1", 0)]:
        ed.click("CheckBoxPlayToEnd", 6)
        check((ed.text("txtSampleLength"), ed.control("CheckBoxPlayToEnd").checked) == (length, box),
              "play to end clicked: %r" % ((ed.text("txtSampleLength"), ed.control("CheckBoxPlayToEnd").checked),))


def save(ed, work, name):
    ed.click("PushButton2")
    path = os.path.join(work, name)
    answer_dialog(ed.s, "Save As", windows_path(path))
    return read(path)


def load(ed, path):
    ed.click("PushButton1")
    answer_dialog(ed.s, "Open", windows_path(path))
    time.sleep(1)


def zones_and_instruments(ed, work):
    """Zones added, chosen in the list with the keyboard and removed, at most 16; what reached the
    model is read from the saved kits."""
    s = ed.s
    ed.click("PushButton3")  # New
    ed.type_into("txtSampleName", "a.wav")
    ed.click("PushButton9")  # Add: zone 2, and the list takes the focus
    s.key("Home", "Down")  # zone 2
    ed.type_into("txtSampleName", "b.wav")
    ed.type_into("txtVelLo", "20")
    ed.click("PushButton9")
    s.key("Home", "Down", "Down")  # zone 3: zone 2 is stored on the way
    check(ed.texts("txtSampleName", "txtVelLo") == ("no sample", "1"), "zone 3 shows %r" %
          (ed.texts("txtSampleName", "txtVelLo"),))
    ed.type_into("txtSampleName", "c.wav")
    ed.type_into("txtSampleLength", "300")
    ed.type_into("txtMidiNote", "40")
    ed.click("PushButton9")
    s.key("Up")  # zone 3 stored, zone 2 shown
    check(ed.texts("txtSampleName", "txtVelLo") == ("b.wav", "20"), "zone 2 shows %r" %
          (ed.texts("txtSampleName", "txtVelLo"),))
    expect = kit([zone(1, "Instrument 1", "a.wav"), zone(1, "Instrument 1", "b.wav", vel=(20, 127)),
                  zone(1, "Instrument 1", "c.wav", length="300", key=40)])
    saved = save(ed, work, "zones.txt")
    check(saved == expect, "zones saved as %r, expected %r" % (saved, expect))
    # Removing zone 2 of 4 shows zone 1; the rows hold the former zones 1, 3 and 4.
    ed.click("PushButton10")
    check(ed.texts("txtSampleName", "txtMidiNote") == ("a.wav", "60"), "after Remove: %r" %
          (ed.texts("txtSampleName", "txtMidiNote"),))
    s.key("Down")
    check(ed.texts("txtSampleName", "txtMidiNote", "txtSampleLength") == ("c.wav", "40", "300"),
          "the second row after Remove: %r" % (ed.texts("txtSampleName", "txtMidiNote", "txtSampleLength"),))
    saved = save(ed, work, "removed.txt")
    expect = kit([zone(1, "Instrument 1", "a.wav"), zone(1, "Instrument 1", "c.wav", length="300", key=40)])
    check(saved == expect, "after Remove saved as %r, expected %r" % (saved, expect))
    # One zone: Remove only refreshes; 16 zones: Add does nothing more.
    ed.click("PushButton3")
    ed.click("PushButton10")
    check(ed.text("txtSampleName") == "no sample", "Remove of the only zone: %r" % ed.text("txtSampleName"))
    for _ in range(17):
        ed.click("PushButton9")
    s.key("End")
    ed.type_into("txtSampleName", "z16.wav")
    ed.click("PushButton9")
    s.key("Home")
    saved = save(ed, work, "sixteen.txt")
    check(saved == kit([zone(1, "Instrument 1", "z16.wav")]), "16 zones saved as %r" % saved)


def files(ed, work):
    """Load and Save through the real dialogs; instruments switched, copied and pasted; a KX-9
    script converted; a cancelled Open shows instrument 1; New."""
    s = ed.s
    rock = os.path.join(work, "rock.txt")
    open(rock, "wb").write(kit([
        zone(5, "Snare", "snare.wav", key=38, vel=(1, 90), keys=(38, 40), vol=("0.5", "1"), group=1, voices=2),
        zone(5, "Snare", "rim.wav", vel=(91, 127), keys=(38, 40), group=1, voices=2),
        zone(2, "Kick", "kick.wav", key=36, keys=(36, 36), voices=1)], "Rock Kit", "Samples", "(c) Velt"))
    ed.click("RadioButton4")
    load(ed, rock)
    ed.wait_text("txtSetName", "Rock Kit")
    shown = ed.texts("txtDirectory", "txtCopyrightInfo", "RadioButton2", "RadioButton5", "txtInstrumentName")
    check(shown == ("Samples", "(c) Velt", "Kick", "Snare", "Instrument 1"), "loaded: %r" % (shown,))
    check(ed.control("RadioButton1").checked == 1 and ed.control("RadioButton4").checked == 0, "radio after Load")
    check(ed.control("btnPlaySample").enabled, "Play is not enabled after a Load")
    ed.click("RadioButton5")
    names = ("txtInstrumentName", "txtKeyLo", "txtKeyHi", "txtGroup", "txtVoices", "txtVelLo", "txtVelHi",
             "txtVolL", "txtVolR", "txtSampleName", "txtMidiNote", "txtSampleOffset", "txtSampleLength")
    check(ed.texts(*names) == ("Snare", "38", "40", "1", "2", "1", "90", "0.5", "1", "snare.wav", "38", "0", "0"),
          "instrument 5: %r" % (ed.texts(*names),))
    ed.type_into("txtMidiNote", "41")
    ed.type_into("txtInstrumentName", "Snare2")
    check(ed.text("RadioButton5") == "Snare2", "caption follows the name: %r" % ed.text("RadioButton5"))
    ed.click("RadioButton2")  # instrument 5 stored
    check(ed.texts("txtInstrumentName", "txtMidiNote") == ("Kick", "36"), "instrument 2: %r" %
          (ed.texts("txtInstrumentName", "txtMidiNote"),))
    ed.click("PushButton7")  # Copy
    check(ed.control("PushButton12").enabled, "Paste is not enabled after Copy")
    ed.click("RadioButton7")
    ed.click("PushButton12")  # Paste
    check(not ed.control("PushButton12").enabled, "Paste stays enabled after a paste")
    check(ed.texts("txtInstrumentName", "txtSampleName", "RadioButton7") == ("Kick", "kick.wav", "Kick"),
          "pasted: %r" % (ed.texts("txtInstrumentName", "txtSampleName", "RadioButton7"),))
    saved = save(ed, work, "saved.txt")
    kick = zone(2, "Kick", "kick.wav", key=36, keys=(36, 36), voices=1)
    expect = kit([kick, zone(5, "Snare2", "snare.wav", key=41, vel=(1, 90), keys=(38, 40), vol=("0.5", "1"), group=1,
                             voices=2),
                  zone(5, "Snare2", "rim.wav", vel=(91, 127), keys=(38, 40), group=1, voices=2),
                  kick.replace("2,", "7,", 1)], "Rock Kit", "Samples", "(c) Velt")
    check(saved == expect, "saved as %r, expected %r" % (saved, expect))
    # A cancelled Open keeps the kit and shows instrument 1.
    ed.click("RadioButton5")
    ed.click("PushButton1")
    answer_dialog(s, "Open", None)
    time.sleep(1)
    check(ed.control("RadioButton1").checked == 1 and ed.texts("txtInstrumentName", "RadioButton5")
          == ("Instrument 1", "Snare2"), "after a cancelled Open: %r" % (ed.texts("txtInstrumentName", "RadioButton5"),))
    # A KX-9 script (lone CRs): a message, a converted copy "pc…" beside the program, and the
    # script itself loaded.
    script = os.path.join(work, "scripts", "mac.txt")
    os.makedirs(os.path.dirname(script))
    open(script, "wb").write(kit([zone(3, "Tom", "tom.aif", key=45)], "Mac Kit").replace(b"\r\n", b"\r"))
    load(ed, script)
    ed.wait_text("txtSetName", "Mac Kit")
    check(ed.text("RadioButton3") == "Tom", "the script's instrument 3: %r" % ed.text("RadioButton3"))
    converted = read(os.path.join(work, "pcmac.txt"))
    check(converted == kit([zone(3, "Tom", "tom.aif", key=45)], "Mac Kit"), "converted %r" % converted)
    ed.click("PushButton3")  # New
    check(ed.texts("txtSetName", "RadioButton3", "txtInstrumentName") == ("", "Instrument 3", "Instrument 1"),
          "after New: %r" % (ed.texts("txtSetName", "RadioButton3", "txtInstrumentName"),))
    check(save(ed, work, "new.txt") == kit([]), "a new kit saved wrongly")


def samples(ed, work):
    """A drop of two sound files leaves the second one's name; "Play" sounds it once, whole; the
    browse button names the sample's folder; "Select File Name" sets the sample."""
    s = ed.s
    folder = os.path.join(work, "drums")
    os.makedirs(folder)
    made = {}
    for name, kind, rate in (("kick.wav", "wav16", 44100), ("snare.wav", "wav16", 11025), ("tom.aif", "aiff16", 22050)):
        data, expect = sound_files.make(kind, 1, rate, 0.3)
        open(os.path.join(folder, name), "wb").write(data)
        made[name] = (expect, rate)
    tool = os.path.join(s.build, "target", "drop_tool.exe")
    code = subprocess.run(["wine", tool, "files", TITLE] + [windows_path(os.path.join(folder, n))
                                                             for n in ("kick.wav", "snare.wav")],
                          env=s.env, capture_output=True, text=True, timeout=60).returncode
    check(code == 0, "the drop was not taken as a copy (drop_tool exit %d)" % code)
    ed.wait_text("txtSampleName", "snare.wav")
    check(ed.control("btnPlaySample").enabled, "Play is not enabled after the drop")
    ed.click("btnPlaySample")
    time.sleep(2)
    ed.click("btnLoadPlay")
    answer_dialog(s, "Open", windows_path(os.path.join(folder, "tom.aif")))
    ed.wait_text("txtSampleName", "tom.aif")
    ed.click("btnPlaySample")
    time.sleep(2)
    ed.click("PushButton5")
    answer_dialog(s, "Open", windows_path(os.path.join(folder, "kick.wav")))
    ed.wait_text("txtDirectory", "drums")
    check(ed.text("txtSampleName") == "tom.aif", "the browse button changed the sample name")
    for name in ("snare.wav", "tom.aif"):
        expect, rate = made[name]
        path = os.path.join(work, "captured-%d-1-S16_LE.raw" % rate)
        got = sound_files.samples_of(open(path, "rb").read()) if os.path.exists(path) else []
        at = sound_files.find(got, expect)
        check(at >= 0, "%s never reached the sound device (%d samples at %d Hz)" % (name, len(got), rate))
        same = 0
        while same < len(expect) and at + same < len(got) and abs(got[at + same] - expect[same]) <= 1:
            same += 1
        check(same == len(expect), "%s: %d of its %d samples arrived intact" % (name, same, len(expect)))
    # The first dropped file is never the sample shown, so it never sounds (its rate is its own).
    kick = os.path.join(work, "captured-44100-1-S16_LE.raw")
    check(not os.path.exists(kick) or sound_files.find(sound_files.samples_of(open(kick, "rb").read()),
                                                       made["kick.wav"][0]) < 0,
          "kick.wav was played though it was not the sample shown")


def about_and_quit(ed):
    """Each press of About opens another About box; Quit ends the editor."""
    for count in (1, 2):
        ed.click("PushButton8")
        end = time.time() + 20
        while sum(1 for w in ed.s.windows() if w.top and w.text == "About") < count and time.time() < end:
            time.sleep(0.3)
        check(sum(1 for w in ed.s.windows() if w.top and w.text == "About") == count, "%d About boxes" % count)


def main():
    build = os.environ["VELT_BUILD"]
    with tempfile.TemporaryDirectory(prefix="velt-kx9-editor-") as work:
        shutil.copy(os.path.join(build, "KX9.exe"), work)
        home = os.path.join(work, "home")
        os.makedirs(home)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write('pcm.!default { type file; slave.pcm "null"; file "%s/captured-%%r-%%c-%%f.raw"; format "raw" }\n'
                    % work)
        os.environ["VELT_AUDIO_HOME"] = home
        session = UiSession(os.path.join(work, "KX9.exe"), work, timeout=1500)
        step = "start"
        try:
            ed = Editor(session)
            for step, run in [("layout", lambda: layout(ed)), ("number fields", lambda: number_fields(ed)),
                              ("play to end", lambda: play_to_end(ed)),
                              ("zones and instruments", lambda: zones_and_instruments(ed, work)),
                              ("files", lambda: files(ed, work)), ("samples", lambda: samples(ed, work)),
                              ("about", lambda: about_and_quit(ed))]:
                run()
            step = "quit"
            session.focus(TITLE)
            ed.click("PushButton4")
            code = session.finish()
            check(code == 0, "exit code %d" % code)
            messages = lines_of(os.path.join(work, "messages.log"))
            check(messages == [CONVERTED], "messages: %r" % messages)
        except AssertionError as e:
            session.screenshot("failed.png")
            shutil.copy(os.path.join(work, "failed.png"), os.path.join(build, "kx9-editor-failed.png"))
            print("kx9 editor: FAILED in %s: %s" % (step, e))
            return 1
        finally:
            session.kill()
        print("kx9 editor: ok")
        return 0


if __name__ == "__main__":
    sys.exit(main())
