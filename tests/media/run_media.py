#!/usr/bin/env python3
"""run_media.py NAME: compiles tests/media/NAME.velt with veltc and runs it under Wine with the
sound device routed to files, then checks what the program showed and what it played. Besides the
lines run_program.py reads (trace, message, exit, env), the program's comments say:
    // sound: FILE KIND [CHANNELS RATE SECONDS]   a sound file written before the run (sound_files.py)
    // played: FILE                 the device received FILE's samples, whole
    // played: FILE part            ... a part of them from the start, but not all (it was stopped)
    // silence                      the device received nothing but silence
    // heard                        the device received sound (of any format)
    // midi: LINE                   the MIDI output's log (VELT_MIDI_LOG=midi.log), line by line
What the device receives lands in a file per format (rate, channels, bits): the samples of FILE
must appear in the file of FILE's own format, each within 1 of the 16-bit value the player must
send (see sound_files.py). The sound files are written beside a copy of the program before it is
compiled, so that its Sound blocks find them. Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import glob
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import build_program, check_run, expectations, source_text  # noqa: E402
import sound_files  # noqa: E402

state = os.environ["VELT_WINE_STATE"]


def directives(path):
    """What run_program.py reads, and the sounds, what must be played, and silence."""
    d = expectations(path)
    d.update(sound=[], played=[], silence=False, heard=False, midi=[])
    for line in source_text(path).splitlines():
        text = line.strip()
        d["silence"] |= text == "// silence"
        d["heard"] |= text == "// heard"
        if text.startswith("// midi:"):
            d["midi"].append(text[len("// midi:"):].strip())
        for key in ("sound", "played"):
            if text.startswith("// " + key + ":"):
                d[key].append(text[len(key) + 4:].split())
    return d


def write_sounds(work, sounds):
    """Writes the files; returns {file: (samples, rate, channels)}."""
    made = {}
    for words in sounds:
        name, kind = words[0], words[1]
        channels = int(words[2]) if len(words) > 2 else 1
        rate = int(words[3]) if len(words) > 3 else 22050
        seconds = float(words[4]) if len(words) > 4 else 0.1
        if kind == "sd2":
            channels, rate = sound_files.SD2_CHANNELS, sound_files.SD2_RATE
        data, expect = sound_files.make(kind, channels, rate, seconds)
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
        made[name] = (expect, rate, channels)
    return made


def check_played(work, made, played, silence, heard):
    problems = []
    captures = {os.path.basename(p): open(p, "rb").read() for p in glob.glob(os.path.join(work, "captured-*.raw"))}
    for words in played:
        name, part = words[0], len(words) > 1 and words[1] == "part"
        expect, rate, channels = made[name]
        raw = captures.get("captured-%d-%d-S16_LE.raw" % (rate, channels), b"")
        got = sound_files.samples_of(raw)
        at = sound_files.find(got, expect)
        if at < 0:
            problems.append("%s: its samples never reached the device (%d samples captured at %d Hz, %d channels)"
                            % (name, len(got), rate, channels))
            continue
        same = 0
        while same < len(expect) and at + same < len(got) and abs(got[at + same] - expect[same]) <= 1:
            same += 1
        if part and not (0 < same < len(expect)):
            problems.append("%s: %d of its %d samples played; expected it cut short" % (name, same, len(expect)))
        if not part and same != len(expect):
            problems.append("%s: the device received %d of its %d samples intact" % (name, same, len(expect)))
    loud = [n for n, raw in captures.items() if any(sound_files.samples_of(raw))]
    if silence and loud:
        problems.append("expected silence, but the device played sound: " + ", ".join(sorted(loud)))
    if heard and not loud:
        problems.append("the device received no sound")
    return problems


name = sys.argv[1]
source = os.path.join(here, name + ".velt")
d = directives(source)
with tempfile.TemporaryDirectory(prefix="velt-media-" + name + "-") as work:
    program = os.path.join(work, name + ".exe")
    made = write_sounds(work, d["sound"])
    failure = build_program(shutil.copy(source, work), program)
    if failure:
        print(failure)
        sys.exit(1)
    home = os.path.join(work, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write('pcm.!default { type file; slave.pcm "null"; file "%s/captured-%%r-%%c-%%f.raw"; format "raw" }\n'
                % work)
    env = dict(d["env"], VELT_AUDIO_HOME=home)
    problems = check_run(state, program, work, d, d["args"], env)
    problems += check_played(work, made, d["played"], d["silence"], d["heard"])
    if d["midi"]:
        path = os.path.join(work, "midi.log")
        sent = open(path).read().splitlines() if os.path.exists(path) else []
        if sent != d["midi"]:
            problems.append("MIDI output: expected %s, got %s" % (d["midi"], sent))
    print("%s: %s" % (name, "ok" if not problems else "FAILED"))
    for p in problems:
        print("  " + p)
    sys.exit(1 if problems else 0)
