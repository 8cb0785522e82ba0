"""sound_files.py: the sound files the media tests play, written from one known signal, and the
16-bit samples a player must send to the device for each (the conversion the runtime documents:
8-bit values shifted up, wider integers keep their top 16 bits, floats scaled by 32768 and
clamped). Kinds: wav8, wav16, wav24, wav32, wavfloat, aiff16, aifc-sowt, sd2 (16-bit big-endian
stereo at 44,100 Hz, no header), truncated (a WAV whose data chunk runs past the end), text."""
import math
import struct

SD2_RATE, SD2_CHANNELS = 44100, 2


def signal(frames, channels, seed=1):
    """Frames of floats in -0.7 .. 0.7: two tones and a little fixed noise, distinct per channel."""
    state = seed
    out = []
    for i in range(frames):
        frame = []
        for c in range(channels):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            noise = (state / 0x7FFFFFFF - 0.5) * 0.05
            v = 0.45 * math.sin(i * 0.0627 * (c + 1)) + 0.2 * math.sin(i * 0.0071 + c) + noise
            frame.append(v)
        out.append(frame)
    return out


def quantise(v, bits):
    top = (1 << (bits - 1)) - 1
    return max(-top - 1, min(top, int(round(v * (top + 1)))))


def chunk(code, body, big=False):
    data = code + struct.pack(">I" if big else "<I", len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def extended(rate):
    top = rate.bit_length() - 1
    return struct.pack(">HII", 16383 + top, rate << (31 - top), 0)


def make(kind, channels=1, rate=22050, seconds=0.1):
    """The file's bytes and the 16-bit samples (interleaved) it must sound as."""
    frames = int(rate * seconds)
    values = [v for f in signal(frames, channels) for v in f]
    if kind in ("text", "truncated"):
        if kind == "text":
            return b"These are notes, not sound.\r\n", []
        data = b"".join(struct.pack("<h", quantise(v, 16)) for v in values)
        fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * 2 * channels, 2 * channels, 16)
        whole = b"RIFF" + struct.pack("<I", 0) + b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"data", data)
        return whole[:-7], []
    if kind == "sd2":
        ints = [quantise(v, 16) for v in values]
        return b"".join(struct.pack(">h", s) for s in ints), ints
    if kind.startswith("wav"):
        bits = {"wav8": 8, "wav16": 16, "wav24": 24, "wav32": 32, "wavfloat": 32}[kind]
        if kind == "wavfloat":
            data = b"".join(struct.pack("<f", v) for v in values)
            expect = [max(-32768, min(32767, int(round(struct.unpack("<f", struct.pack("<f", v))[0] * 32768))))
                      for v in values]
            tag = 3
        elif bits == 8:
            ints = [quantise(v, 8) for v in values]
            data = bytes(s + 128 for s in ints)
            expect = [s << 8 for s in ints]
            tag = 1
        else:
            ints = [quantise(v, bits) for v in values]
            data = b"".join(s.to_bytes(bits // 8, "little", signed=True) for s in ints)
            expect = [s >> (bits - 16) for s in ints]
            tag = 1
        block = channels * bits // 8
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
        # A chunk before the data, and an odd-sized one: players must walk past both.
        body = chunk(b"LIST", b"INFOISFT\x05\0\0\0velt\0") + chunk(b"fmt ", fmt) + chunk(b"junk", b"odd")
        body += chunk(b"data", data)
        return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body, expect
    if kind in ("aiff16", "aifc-sowt"):
        ints = [quantise(v, 16) for v in values]
        sowt = kind == "aifc-sowt"
        data = b"".join(struct.pack("<h" if sowt else ">h", s) for s in ints)
        comm = struct.pack(">HIH", channels, frames, 16) + extended(rate)
        if sowt:
            comm += b"sowt\0\0"
        body = chunk(b"COMM", comm, True) + chunk(b"SSND", struct.pack(">II", 0, 0) + data, True)
        form = b"AIFC" if sowt else b"AIFF"
        return b"FORM" + struct.pack(">I", 4 + len(body)) + form + body, ints
    raise ValueError("unknown sound kind " + kind)


def samples_of(raw):
    """The 16-bit little-endian samples of a captured file."""
    return list(struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2]))


def find(captured, expect, tolerance=1, probe=64):
    """Where expect's first samples begin in captured, or -1."""
    probe = min(probe, len(expect))
    for at in range(0, max(0, len(captured) - probe + 1)):
        if all(abs(captured[at + i] - expect[i]) <= tolerance for i in range(probe)):
            return at
    return -1
