#!/usr/bin/env python3
"""compile_speed_bench.py: how fast veltc compiles a large program. Generates a program of about
LINES lines (interfaces, classes with inheritance, modules with loops, arithmetic, string and array
work, calls across modules), times `veltc build PROGRAM --loose DIR` and reports lines per second.
    compile_speed_bench.py VELTC [--lines N] [--rounds R] [--keep DIR]"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

STRING_WORDS = ["alpha", "beta", "gamma", "delta", "omega", "kappa", "sigma", "theta"]


def loop_sum(r, name):
    """An Integer loop with arithmetic, Mod, integer division and an If."""
    a, b, c = r.randint(2, 9), r.randint(1, 99), r.randint(3, 17)
    return [
        f"  Function {name}(n As Integer) As Integer",
        "    Dim acc As Integer = 0",
        "    Dim i As Integer",
        "    For i = 1 To n",
        f"      acc = acc + (i * {a} + {b}) Mod {c}",
        f"      If acc > {r.randint(1000, 9000)} Then",
        f"        acc = acc \\ {r.randint(2, 5)} - i",
        "      ElseIf acc < 0 Then",
        "        acc = -acc",
        "      End If",
        "    Next",
        "    Return acc",
        "  End Function",
    ]


def string_build(r, name):
    """Joining strings in a loop and searching the result."""
    word = r.choice(STRING_WORDS)
    return [
        f"  Function {name}(n As Integer) As Integer",
        f"    Dim s As String = \"{word}\"",
        "    Dim i As Integer",
        f"    For i = 0 To n Step {r.randint(1, 3)}",
        "      s = s + \",\" + Str(i)",
        "    Next",
        f"    s = ReplaceAll(s, \",\", \"{r.choice(';:/|')}\")",
        f"    Return Len(s) + InStr(s, \"{r.randint(0, 9)}\") + CountFields(s, \"{word[0]}\")",
        "  End Function",
    ]


def string_ops(r, name):
    """Slicing, case changes, trimming and field access."""
    w1, w2 = r.sample(STRING_WORDS, 2)
    return [
        f"  Function {name}(text As String) As String",
        f"    Dim head As String = Left(text + \"{w1}\", {r.randint(2, 6)})",
        f"    Dim tail As String = Right(text + \"{w2}\", {r.randint(2, 6)})",
        f"    Dim middle As String = Mid(UpperCase(text) + \"{w2}\", {r.randint(1, 3)}, {r.randint(2, 5)})",
        "    Dim fields As String = head + \",\" + middle + \",\" + tail",
        "    If Len(fields) > 12 Then",
        "      Return Trim(\"  \" + NthField(fields, \",\", 2) + \"  \")",
        "    End If",
        "    Return LowerCase(TitleCase(fields))",
        "  End Function",
    ]


def array_work(r, name):
    """A sized array, a growing one, Redim, UBound and Sort."""
    size = r.randint(5, 40)
    return [
        f"  Function {name}(seed As Integer) As Integer",
        f"    Dim v({size}) As Integer",
        "    Dim grown() As Integer",
        "    Dim i As Integer",
        f"    For i = 0 To {size}",
        f"      v(i) = (seed + i * {r.randint(3, 31)}) Mod {r.randint(50, 500)}",
        "      grown.Append v(i) - seed",
        "    Next",
        "    grown.Sort",
        f"    Redim v({size + r.randint(1, 9)})",
        "    Dim total As Integer = 0",
        "    For i = 0 To UBound(grown)",
        "      total = total + grown(i) + v(i)",
        "    Next",
        "    Return total",
        "  End Function",
    ]


def while_select(r, name):
    """A While loop driving a Select Case."""
    return [
        f"  Function {name}(n As Integer) As Integer",
        "    Dim k As Integer = 0",
        "    Dim score As Integer = 0",
        "    While k < n",
        f"      Select Case k Mod {r.randint(6, 12)}",
        "      Case 0",
        f"        score = score + {r.randint(1, 9)}",
        "      Case 1, 2",
        f"        score = score * 2 - {r.randint(1, 9)}",
        "      Case 3 To 5",
        "        score = score - k",
        "      Case Is > 8",
        "        score = score + k \\ 2",
        "      Case Else",
        "        score = score + 1",
        "      End Select",
        "      k = k + 1",
        "    Wend",
        "    Return score",
        "  End Function",
    ]


def double_math(r, name):
    """Floating-point arithmetic with the mathematics built-ins and a Do loop."""
    return [
        f"  Function {name}(x As Double) As Double",
        f"    Dim y As Double = x * {r.randint(1, 9)}.{r.randint(0, 99)} + {r.randint(1, 50)}",
        "    Dim steps As Integer = 0",
        "    Do",
        "      y = Sqrt(Abs(y)) + Sin(y) * Cos(x) / 2",
        "      steps = steps + 1",
        f"    Loop Until steps >= {r.randint(3, 12)} Or y < 0.001",
        f"    Return Max(y, {r.randint(0, 9)}.5) - Min(x, Floor(y))",
        "  End Function",
    ]


TEMPLATES = [loop_sum, string_build, string_ops, array_work, while_select, double_math]


def shape_classes(r, k):
    """A base class and a subclass implementing the shared interface, with fields, a constructor,
    Shared members, an overridden method and a call through Super."""
    base, derived = f"Figure{k}", f"Panel{k}"
    return [
        f"Class {base} Implements Scorer",
        "  Width As Integer",
        "  Height As Integer",
        "  Label As String",
        "  Shared Made As Integer = 0",
        "",
        "  Sub Constructor(w As Integer, h As Integer, name As String)",
        "    Width = w",
        "    Height = h",
        "    Label = name",
        "    Made = Made + 1",
        "  End Sub",
        "",
        "  Function Score() As Integer",
        f"    Return Width * Height + {r.randint(1, 99)}",
        "  End Function",
        "",
        "  Function Describe() As String",
        "    Return Label + \" \" + Str(Width) + \"x\" + Str(Height)",
        "  End Function",
        "",
        "  Sub Grow(ByRef by As Integer)",
        "    Width = Width + by",
        "    Height = Height + by \\ 2",
        "    by = by - 1",
        "  End Sub",
        "End Class",
        "",
        f"Class {derived} Inherits {base}",
        "  Depth As Double",
        "",
        "  Function Score() As Integer",
        f"    Return Super.Score() * {r.randint(2, 5)} + Width",
        "  End Function",
        "",
        "  Function Volume() As Double",
        "    Return Width * Height * Depth",
        "  End Function",
        "End Class",
        "",
    ]


def unit(r, k):
    """Classes and one module; the module calls its own functions, its classes, and the module
    made before it."""
    lines = shape_classes(r, k)
    lines += [f"Module Unit{k}", "  Dim Counter As Integer = 0", f"  Const Limit = {r.randint(10, 99)}",
              "  Dim History() As String", ""]
    calls = []
    for j in range(r.randint(5, 8)):
        template = r.choice(TEMPLATES)
        name = f"{template.__name__.title().replace('_', '')}{j}"
        lines += template(r, name) + [""]
        calls.append((template, name))
    lines += [
        "  Function Run(seed As Integer) As Integer",
        "    Dim total As Integer = seed",
        f"    Dim figure As New Panel{k}(seed Mod 7 + 1, Limit, \"unit{k}\")",
        "    Dim delta As Integer = 3",
        "    figure.Grow delta",
        "    Dim s As Scorer = figure",
        "    total = total + s.Score() + delta",
        "    History.Append figure.Describe()",
    ]
    for template, name in calls:
        if template is string_ops:
            lines.append(f"    total = total + Len({name}(History(UBound(History))))")
        elif template is double_math:
            lines.append(f"    total = total + Floor({name}(total / 3.0))")
        else:
            lines.append(f"    total = total + {name}(Limit + total Mod 5)")
    if k > 0:
        lines.append(f"    If total Mod 2 = 0 Then total = total + Unit{k - 1}.Counter")
    lines += ["    Counter = Counter + 1", "    Return total", "  End Function", "End Module", ""]
    return lines


def program(target_lines, seed=1):
    """The program's lines: units until about target_lines, then Main calling each unit once."""
    r = random.Random(seed)
    lines = ["// Generated by bench/compile_speed_bench.py.", "Interface Scorer",
             "  Function Score() As Integer", "End Interface", ""]
    units = 0
    while len(lines) + units + 8 < target_lines:
        lines += unit(r, units)
        units += 1
    lines += ["Module Program", "  Sub Main()", "    Dim total As Integer = 0"]
    lines += [f"    total = total + Unit{k}.Run({k})" for k in range(units)]
    lines += ["    Trace \"total \" + Hex(total)", "  End Sub", "End Module"]
    return lines, units


def build(veltc, source, loose):
    """One compilation: (wall seconds, CPU seconds of veltc). The CPU time is the figure to compare
    on a busy machine; veltc prints nothing when the program is free of errors and warnings."""
    shutil.rmtree(loose, ignore_errors=True)
    with tempfile.TemporaryFile() as out:
        start = time.perf_counter()
        child = subprocess.Popen([veltc, "build", source, "--loose", loose], stdout=out, stderr=out)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        out.seek(0)
        said = out.read().decode("latin-1")
    code = os.waitstatus_to_exitcode(status)
    if code != 0 or said.strip():
        sys.exit("veltc did not compile the generated program cleanly (exit %d):\n%s" % (code, said[-4000:]))
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("veltc")
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="write the program and its loose files here and keep them")
    args = parser.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="velt-compile-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        lines, units = program(args.lines)
        source = os.path.join(work, "generated.velt")
        with open(source, "w", encoding="latin-1") as f:
            f.write("\n".join(lines) + "\n")
        loose = os.path.join(work, "loose")
        runs = [build(args.veltc, source, loose) for _ in range(args.rounds)]
        code = os.path.getsize(os.path.join(loose, "code1.dat"))
        print("compile speed: %d lines (%d units, %d bytes of source), %d bytes of code"
              % (len(lines), units, os.path.getsize(source), code))
        for what, times in (("wall", [w for w, _ in runs]), ("CPU", [c for _, c in runs])):
            best = min(times)
            print("  veltc build --loose, %s time: best %.3f s of %d (%s): %.0f lines/s"
                  % (what, best, len(times), ", ".join("%.3f" % t for t in times), len(lines) / best))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


main()
