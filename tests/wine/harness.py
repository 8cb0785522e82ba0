"""harness.py: what the Wine test runners share: reading what a program's comments expect,
compiling it, running it under the fixture with its message boxes logged instead of shown, and
checking its exit code, trace.log and messages against what was expected ({"exit": N,
"trace": [lines], "message": [lines]})."""
import os
import subprocess

RUN_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run.sh")


def decode_code_page(data):
    """Text the program wrote in its code page, Windows-1252 (the five bytes it leaves undefined
    read as the same code points)."""
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in data)


def lines_of(path):
    """The lines of a file the program wrote (CR LF or CR ends a line); none when it is missing."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return decode_code_page(f.read()).replace("\r\n", "\n").replace("\r", "\n").splitlines()


def check_run(state, program, work, expect, args=(), env=None):
    """Runs program (a file in work) there with args and the extra environment variables env;
    returns the list of differences from expect."""
    log = os.path.join(work, "messages.log")
    env = dict(os.environ, **(env or {}), VELT_MSGBOX_LOG=log)
    code = subprocess.run([RUN_SH, state, os.path.basename(program), *args], cwd=work, env=env).returncode
    problems = []
    if code != expect["exit"]:
        problems.append("exit code %d, expected %d" % (code, expect["exit"]))
    got = lines_of(os.path.join(work, "trace.log"))
    if got != expect["trace"]:
        problems.append("trace.log differs:\n  got      %r\n  expected %r" % (got, expect["trace"]))
    messages = lines_of(log)
    if messages != expect["message"]:
        problems.append("messages %r, expected %r" % (messages, expect["message"]))
    return problems


def source_text(path):
    """The program's text as veltc reads it: UTF-8 when it is valid UTF-8 (a byte-order mark
    first is skipped), otherwise bytes of the program's code page."""
    data = open(path, "rb").read()
    try:
        return data.decode("utf-8-sig")
    except UnicodeDecodeError:
        return data.decode("cp1252")


def expectations(path):
    """What a program's comments say it must show and how it runs (the lines run_program.py lists)."""
    expect = {"trace": [], "message": [], "exit": 0, "same-file": [], "args": [], "env": {}}
    for line in source_text(path).splitlines():
        text = line.strip()
        for key in ("trace", "message", "exit", "same-file", "args", "env"):
            prefix = "// " + key + ":"
            if text.startswith(prefix):
                value = text[len(prefix):]
                value = value[1:] if value.startswith(" ") else value
                if key == "exit":
                    expect["exit"] = int(value)
                elif key == "same-file":
                    expect[key].append(value.split())
                elif key == "args":
                    expect[key] += value.split()
                elif key == "env":
                    name, _, setting = value.partition("=")
                    expect[key][name] = setting
                else:
                    expect[key].append(value)
    return expect


def build_program(source, program):
    """Compiles source with veltc into program (against the build's velt.exe); None, or what went
    wrong. Needs VELT_BUILD."""
    build = os.environ["VELT_BUILD"]
    built = subprocess.run([os.path.join(build, "veltc"), "build", source, "-o", program, "--runtime",
                            os.path.join(build, "target", "velt.exe")], capture_output=True, text=True)
    return None if built.returncode == 0 else "veltc build failed:\n" + built.stdout + built.stderr
