#!/bin/bash
# media_bench.sh: runs media_bench.exe (see bench/media_bench.cpp) under Wine with the sound device
# routed to a capture file, in the benchmarks' own Wine prefix.
# Usage: bench/media_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build, ROUNDS to 15)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start media-bench "${1:-}" "${2:-15}"

mkdir -p "$work/home"
cat >"$work/home/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$work/captured.raw"; format "raw" }
ASOUND
cp "$build/target/media_bench.exe" "$work/"
cd "$work"
VELT_AUDIO_HOME="$work/home" "$root/tests/wine/run.sh" "$state" --timeout 600 media_bench.exe \
    "Z:${work//\//\\}\\captured.raw" "$rounds"
