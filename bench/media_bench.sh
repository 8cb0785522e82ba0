#!/bin/bash
# media_bench.sh: runs media_bench.exe (see bench/media_bench.cpp) under Wine with the sound device
# routed to a capture file, in the benchmark's own Wine prefix.
# Usage: bench/media_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-15}
state=$build/bench-wine
work=$(mktemp -d "${TMPDIR:-/tmp}/velt-media-bench.XXXXXX")

finish() {
    "$root/tests/wine/stop.sh" "$state" || true
    rm -rf "$work"
}
trap finish EXIT

mkdir -p "$work/home"
cat >"$work/home/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$work/captured.raw"; format "raw" }
ASOUND
"$root/tests/wine/start.sh" "$state" || "$root/tests/wine/start.sh" "$state"
cp "$build/target/media_bench.exe" "$work/"
cd "$work"
VELT_AUDIO_HOME="$work/home" "$root/tests/wine/run.sh" "$state" --timeout 600 media_bench.exe \
    "Z:${work//\//\\}\\captured.raw" "$rounds"
