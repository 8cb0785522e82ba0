#!/bin/bash
# make_about.sh: draws the About dialog's artwork (320 x 240) and writes it as an uncompressed
# 16-bit BMP (5-5-5) to app/kx9/About.bmp. The four link areas of Dialog1 are drawn where its
# MouseDown handler tests for them. Needs ImageMagick and the DejaVu fonts; run once, commit the BMP.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bold=DejaVu-Sans-Bold
plain=DejaVu-Sans
convert -size 320x240 gradient:'#24365e-#0c1224' \
  -fill '#ffcc33' -font "$bold" -pointsize 18 -annotate +64+42 'KX9 Drum-Kit Editor' \
  -fill '#ffcc33' -draw 'rectangle 56,46 272,47' \
  -fill '#c8d4f0' -font "$plain" -pointsize 11 -annotate +60+66 'kits for the KX9 drum sampler' \
  -fill '#8fb4ff' -font "$plain" -pointsize 9 -annotate +160+77 'payload format' \
  -fill '#8fb4ff' -draw 'line 160,78 236,78' \
  -fill '#c8d4f0' -font "$plain" -pointsize 10 \
  -annotate +28+106 '18 instruments, 16 velocity zones each,' \
  -annotate +28+121 'kit files as comma-separated text,' \
  -annotate +28+136 'samples in WAV, AIFF and SD2.' \
  -annotate +28+163 'Press any key or click outside the links' \
  -annotate +28+176 'to close this box.' \
  -fill '#ffcc33' -draw 'roundrectangle 17,202 88,228 6,6' \
  -fill '#0c1224' -font "$bold" -pointsize 16 -annotate +31+221 'Velt' \
  -fill '#8fb4ff' -font "$plain" -pointsize 11 -annotate +216+213 'Language guide' \
  -fill '#8fb4ff' -draw 'line 216,216 300,216' \
  -depth 8 "$work/art.ppm"
python3 - "$work/art.ppm" "$here/../About.bmp" <<'PY'
import struct, sys
raw = open(sys.argv[1], "rb").read()
magic, width, height, maxval, pixels = raw.split(maxsplit=4)
width, height = int(width), int(height)
stride = (width * 2 + 3) & ~3
rows = []
for y in range(height - 1, -1, -1):  # bottom-up
    row = bytearray()
    for x in range(width):
        r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
        row += struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
    rows.append(bytes(row) + b"\0" * (stride - len(row)))
body = b"".join(rows)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 0, len(body), 2834, 2834, 0, 0)
head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(body), 0, 0, 14 + len(info))
open(sys.argv[2], "wb").write(head + info + body)
PY
