#!/bin/bash
# kx9_start_bench.sh: start to main window shown, KX9.exe against bench/kx9_plain.c (the plain
# Win32 program opening the same controls, listed from KX9's payload by bench/kx9_controls.py),
# interleaved ROUNDS times under one Wine session: each side's fastest and median time in
# milliseconds and the ratio of the medians (goal: 1.2 or less).
# Usage: bench/kx9_start_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start kx9-start "$@"

mkdir -p "$work/velt" "$work/native"
cp "$build/KX9.exe" "$work/velt/"
python3 "$here/kx9_controls.py" "$build/veltc" "$build/KX9.exe" >"$work/native/controls.txt"
echo "$(wc -l <"$work/native/controls.txt") controls"
i686-w64-mingw32-gcc -O2 -o "$work/native/kx9_plain.exe" "$here/kx9_plain.c" -mwindows -lcomctl32
python3 "$here/window_shown_timer.py" "$state" "$rounds" "$work/velt/KX9.exe" "KX9 Drum-Kit Editor" \
    "$work/native/kx9_plain.exe" "KX9 Plain"
