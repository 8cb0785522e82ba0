#!/bin/bash
# kx9_switch_bench.sh: one instrument switch of the drum-kit editor (the zone shown stored, the
# instrument picked shown, its zone list refilled), KX9.exe against bench/kx9_plain.c making the
# same Win32 calls, interleaved ROUNDS times under one Wine session, SWITCHES switches a round:
# the medians in milliseconds and their ratio (goal: 1.5 or less).
# Usage: bench/kx9_switch_bench.sh [BUILD_DIR] [ROUNDS] [SWITCHES]   (defaults: build, 3, 200)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start kx9-switch "${1:-}" "${2:-3}"
switches=${3:-200}

mkdir -p "$work/velt" "$work/native"
cp "$build/KX9.exe" "$work/velt/"
python3 "$here/kx9_controls.py" "$build/veltc" "$build/KX9.exe" >"$work/native/controls.txt"
i686-w64-mingw32-gcc -O2 -o "$work/native/kx9_plain.exe" "$here/kx9_plain.c" -mwindows -lcomctl32
VELT_BUILD=$build VELT_WINE_STATE=$state python3 "$here/switch_timer.py" "$rounds" "$switches" \
    "$work/velt/KX9.exe" "KX9 Drum-Kit Editor" "$work/native/kx9_plain.exe" "KX9 Plain"
