#!/usr/bin/env python3
"""check_payload.py VELTC EXE [--about]: what `veltc dump` lists of the editor's payload. Always:
the settings stream (3D look, language 1, the four file types, five constants, no multiple-document
frame, the caption "KX9 Drum-Kit Editor"), compiled constant 4 (the unhandled-exception text), the
About artwork as a 320 x 240 picture of depth 16 and the class Dialog1 inheriting Dialog. With
--about, also the About box's description: frame 0, 320 x 240, no close box, no controls, the
artwork as its backdrop."""
import re
import subprocess
import sys


def check(dump, about):
    problems = []
    settings = ('3D look on, language 1, 4 file types, 5 compiled constants, multiple-document interface off, '
                'caption "KX9 Drum-Kit Editor"')
    if settings not in dump:
        problems.append("no settings line %r" % settings)
    constant = 'constant 4: "An exception of class %1 was not handled.\\rThe application must shut down."'
    if constant not in dump:
        problems.append("no line %r" % constant)
    names = re.findall(r'file type "([^"]*)" creator', dump)
    if names != ["text", "AIFF", "WAVE", "SD2"]:
        problems.append("file types %r" % names)
    pictures = re.findall(r"object (\d+): picture, depth 16, 320 x 240\n", dump)
    if len(pictures) != 1:
        problems.append("not one 320 x 240 picture of depth 16: %r" % pictures)
    classes = dict(re.findall(r'class (\d+) at data \w+: (?:reference by name )?"([^"]*)"', dump))
    dialog = re.search(r'class \d+ at data \w+: "Dialog1", size \d+, super (\d+)', dump)
    if not dialog or classes.get(dialog.group(1)) != "Dialog":
        problems.append("no class Dialog1 inheriting Dialog")
    if about:
        blocks = re.findall(r"window description at data \w+: class \d+\n((?:  .*\n)*)", dump)
        box = [b for b in blocks if '  Title = "About"\n' in b]
        if len(box) != 1:
            problems.append("not one window titled About")
        else:
            lines = box[0]
            for line in ['  Frame = "0"\n', '  CloseBox = "False"\n', '  Width = "320"\n', '  Height = "240"\n',
                         '  Backdrop = "%s"\n' % (pictures[0] if pictures else "?")]:
                if line not in lines:
                    problems.append("the About description has no line %r" % line.strip())
            if "control of class" in lines:
                problems.append("the About box has controls")
    return problems


def main():
    veltc, exe = sys.argv[1], sys.argv[2]
    dump = subprocess.run([veltc, "dump", exe], capture_output=True, text=True, errors="replace").stdout
    problems = check(dump, "--about" in sys.argv[3:])
    print("payload of %s: %s" % (exe, "ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
