#!/bin/bash
# Runs window_bench.exe (the pane layer against plain Win32 on a window of 84 controls) under a
# Wine fixture of its own, then stops the fixture.
# Usage: bench/run_window_bench.sh BUILD_DIR [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
state=$build/wine-bench
"$here/../tests/wine/start.sh" "$state" >/dev/null
trap '"$here/../tests/wine/stop.sh" "$state"' EXIT
cd "$build/target"
"$here/../tests/wine/run.sh" "$state" window_bench.exe "${2:-100}"
