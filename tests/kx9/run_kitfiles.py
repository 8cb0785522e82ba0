#!/usr/bin/env python3
"""run_kitfiles.py fixtures|generated: compiles tests/kx9/kitfiles.velt together with the editor's
module app/kx9/Module1.velt and runs it under Wine.
  fixtures    loads and saves each file of tests/kx9/fixtures; the saved kits and the converted
              scripts must equal tests/kx9/expected byte for byte, and the trace and message lines
              must be those the program's comments list (messages as shell-style patterns).
  generated   writes a few thousand kit files made from valid kits and then damaged (line ends,
              fields, numbers, bytes, lines), loads and saves each twice: no exception, and the
              second save repeats the first (apart from a volume too large for a Double, saved as
              "inf" and read back as 0, and blanks a comma kept from the trim of a header text). VELT_KIT_SEED and VELT_KIT_COUNT change the set.
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import fnmatch
import os
import random
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tests", "wine"))
from harness import RUN_SH, lines_of  # noqa: E402

build = os.environ["VELT_BUILD"]
state = os.environ["VELT_WINE_STATE"]
program_source = os.path.join(here, "kitfiles.velt")


def comment_lines(key):
    prefix = "// " + key + ": "
    with open(program_source, encoding="utf-8") as f:
        return [line.strip()[len(prefix):] for line in f if line.strip().startswith(prefix)]


def build_program(work):
    """The test program and the editor's module as one project, compiled into work."""
    project = os.path.join(work, "project")
    os.mkdir(project)
    shutil.copy(program_source, project)
    shutil.copy(os.path.join(root, "app", "kx9", "Module1.velt"), project)
    program = os.path.join(work, "kitfiles.exe")
    built = subprocess.run([os.path.join(build, "veltc"), "build", project, "-o", program,
                            "--runtime", os.path.join(build, "target", "velt.exe")], capture_output=True, text=True)
    if built.returncode != 0:
        sys.exit("veltc build failed:\n" + built.stdout + built.stderr)
    return program


def run(work, program, mode, timeout):
    log = os.path.join(work, "messages.log")
    env = dict(os.environ, VELT_MSGBOX_LOG=log)
    code = subprocess.run([RUN_SH, state, "--timeout", str(timeout), os.path.basename(program), mode],
                          cwd=work, env=env).returncode
    return code, lines_of(os.path.join(work, "trace.log")), lines_of(log)


def unwritable(path, on):
    """Makes a file read-only (or writable again). Root writes read-only files all the same, so
    there the file is made immutable too; False when that is not allowed here."""
    if on:
        os.chmod(path, 0o444)
    made = os.geteuid() != 0 or subprocess.run(["chattr", "+i" if on else "-i", path],
                                               capture_output=True).returncode == 0
    if not on:
        os.chmod(path, 0o644)
    return made


def fixtures(work, program):
    shutil.copytree(os.path.join(here, "fixtures"), os.path.join(work, "fixtures"))
    os.mkdir(os.path.join(work, "saved"))
    locked = os.path.join(work, "saved", "locked.txt")
    shutil.copy(os.path.join(here, "expected", "example.txt"), locked)
    try:
        if not unwritable(locked, True):
            sys.exit("kitfiles: cannot make a file unwritable here (chattr +i refused)")
        code, trace, messages = run(work, program, "fixtures", 120)
    finally:
        unwritable(locked, False)
    problems = []
    if code != 0:
        problems.append("exit code %d" % code)
    if trace != comment_lines("trace"):
        problems.append("trace.log differs:\n  got      %r\n  expected %r" % (trace, comment_lines("trace")))
    patterns = comment_lines("message")
    if len(messages) != len(patterns) or not all(fnmatch.fnmatchcase(m, p) for m, p in zip(messages, patterns)):
        problems.append("messages differ:\n  got      %r\n  expected %r" % (messages, patterns))
    for name in sorted(os.listdir(os.path.join(here, "expected"))):
        got_path = os.path.join(work, name if name.startswith("pc") else os.path.join("saved", name))
        expected = open(os.path.join(here, "expected", name), "rb").read()
        got = open(got_path, "rb").read() if os.path.isfile(got_path) else None
        if got != expected:
            problems.append("%s differs:\n  got      %r\n  expected %r" % (name, got and got[:400], expected[:400]))
    return problems


# Pieces the damaged kits are made of.
NUMBERS = ["0", "1", "-1", "127", "128", "60", "2147483647", "2147483648", "-2147483649", "99999999999",
           "1e308", "1e999", "-1e999", "9" * 400, "1e-320", "0.05", "7.9999", "8", "&HFFFFFFFF", "&h7fffffff",
           "&o777", "&b101", "1.5e+06", "-0", ".", "-", "+", "e", "1e", "12abc", "abc", " 3 ", "\t4", "nan", "inf"]
TEXTS = ["", "no sample", "NO SAMPLE", "kick.wav", "a b", " padded ", "-1", "vst samples", "x" * 300,
         "\x00zero", "\x1a", "\xff\xfe", "caf\xe9", ";", "\"quoted\"", "\t"]


def valid_kit(rng):
    lines = ["vst samples,", rng.choice(TEXTS) + ",", rng.choice(TEXTS) + ",", rng.choice(TEXTS) + ",", ""]
    for _ in range(rng.randint(0, 40)):
        fields = [str(rng.randint(0, 18))] + [rng.choice(TEXTS if k in (4, 5) else NUMBERS) for k in range(1, 14)]
        lines.append(",  ".join(fields[:4]) + "," + fields[4] + "," + fields[5] + ",  " + ",  ".join(fields[6:]) + ",")
    return lines + ["-1", "", "KX9 Drumkit Editor"]


def damaged(rng, lines):
    lines = list(lines)
    for _ in range(rng.randint(0, 4)):
        kind = rng.randrange(6)
        if kind == 0 and lines:      # a field replaced
            i = rng.randrange(len(lines))
            fields = lines[i].split(",")
            fields[rng.randrange(len(fields))] = rng.choice(NUMBERS + TEXTS)
            lines[i] = ",".join(fields)
        elif kind == 1 and lines:    # a line dropped, doubled or moved
            i = rng.randrange(len(lines))
            line = lines.pop(i)
            if rng.random() < 0.6:
                lines.insert(rng.randrange(len(lines) + 1), line)
                if rng.random() < 0.5:
                    lines.insert(rng.randrange(len(lines) + 1), line)
        elif kind == 2:              # a stray line
            lines.insert(rng.randrange(len(lines) + 1),
                         rng.choice(["-1", "-1,", ",", "", ",,,,,,,,,,,,,,", "y" * rng.randint(1, 100000)]))
        elif kind == 3 and lines:    # commas added or taken away
            i = rng.randrange(len(lines))
            lines[i] = lines[i].replace(",", "", rng.randint(0, 2)) + "," * rng.randint(0, 2)
        elif kind == 4:              # many lines of one instrument
            lines[5:5] = ["%d,  0,  0,  60,Many,m%d.wav,  1,  127,  0,  0,  1,  1,  0,  0," % (rng.randint(-3, 21), k)
                          for k in range(rng.randint(1, 40))]
        elif kind == 5:              # the header gone
            lines = lines[rng.randint(0, 5):]
    return lines


def as_bytes(rng, lines):
    ending = rng.choice(["\r\n", "\r\n", "\r", "\n", "mixed"])
    if ending == "mixed":
        data = "".join(line + rng.choice(["\r\n", "\r", "\n", "\n\r"]) for line in lines)
    else:
        data = ending.join(lines) + (ending if rng.random() < 0.8 else "")
    data = bytearray(data.encode("latin-1"))
    for _ in range(rng.choice([0, 0, 0, 1, 3, 20])):  # bytes changed, cut out, repeated
        if not data:
            break
        i = rng.randrange(len(data))
        kind = rng.randrange(3)
        if kind == 0:
            data[i] = rng.randrange(256)
        elif kind == 1:
            del data[i:i + rng.randint(1, 50)]
        else:
            data[i:i] = data[i:i + rng.randint(1, 50)]
    if rng.random() < 0.05:
        data = data[:rng.randint(0, len(data))]
    return bytes(data)


def generated(work, program):
    seed = int(os.environ.get("VELT_KIT_SEED", "14"))
    count = int(os.environ.get("VELT_KIT_COUNT", "2000"))
    rng = random.Random(seed)
    corpus = os.path.join(work, "corpus")
    os.mkdir(corpus)
    for n in range(count):
        with open(os.path.join(corpus, "k%05d.txt" % n), "wb") as f:
            f.write(as_bytes(rng, damaged(rng, valid_kit(rng))))
    code, trace, messages = run(work, program, "generated", 1200)
    problems = []
    if code != 0:
        problems.append("exit code %d" % code)
    expected = ["generated %d stable %d" % (count, count)]
    if trace != expected:
        problems.append("trace.log: %r, expected %r (seed %d)" % (trace[:20], expected, seed))
    crashes = [m for m in messages if m.startswith("An exception of class")]
    if crashes:
        problems.append("unhandled exceptions: %r" % crashes[:5])
    return problems


mode = sys.argv[1]
with tempfile.TemporaryDirectory(prefix="velt-kx9-" + mode + "-") as work:
    program = build_program(work)
    problems = fixtures(work, program) if mode == "fixtures" else generated(work, program)
    print("kitfiles %s: %s" % (mode, "ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
