#!/usr/bin/env python3
"""kx9_controls.py VELTC KX9.EXE: prints the controls of the editor's main window, as its payload
describes them (veltc dump), one a line: class|left|top|width|height|text|visible. The class is
the built-in or plug-in class a control's own (anonymous) class comes from; the text is its
Caption, Text or InitialValue. bench/kx9_plain.c builds the same window from these lines."""
import re
import subprocess
import sys

VALUE = re.compile(r'(\w+)="((?:[^"\\]|\\.)*)"')


def main():
    dump = subprocess.run([sys.argv[1], "dump", sys.argv[2]], capture_output=True, text=True, errors="replace").stdout
    named, supers = {}, {}
    for m in re.finditer(r'class (\d+) at data \w+: reference by name "([^"]*)"', dump):
        named[m.group(1)] = m.group(2)
    for m in re.finditer(r'class (\d+) at data \w+: (?:"[^"]*"|\(no name\)), size \d+, super (\d+)', dump):
        supers[m.group(1)] = m.group(2)

    def base(index):
        for _ in range(16):
            if index in named:
                return named[index]
            index = supers.get(index, "")
        return "?"

    windows = re.findall(r"window description at data \w+: class \d+\n((?:  .*\n)*)", dump)
    main_window = [w for w in windows if '  Title = "KX9 Drum-Kit Editor"\n' in w]
    if not main_window:
        sys.exit("no window titled KX9 Drum-Kit Editor in " + sys.argv[2])
    for m in re.finditer(r"  control of class (\d+):(.*)\n", main_window[0]):
        p = {k: v.replace('\\"', '"') for k, v in VALUE.findall(m.group(2))}
        text = p.get("Caption", p.get("Text", p.get("InitialValue", ""))).replace("|", " ").replace("\\t", "\t")
        print("|".join([base(m.group(1)), p.get("Left", "0"), p.get("Top", "0"), p.get("Width", "0"),
                        p.get("Height", "0"), text, p.get("Visible", "True")]))


main()
