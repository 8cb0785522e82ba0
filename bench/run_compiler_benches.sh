#!/bin/bash
# run_compiler_benches.sh: the compiler's benchmarks, run by `make bench` and never by the test
# suite: compile speed on a generated 100,000-line program, and the speed of veltc's code on a
# tight loop against gcc -O0 under Wine.   Usage: bench/run_compiler_benches.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
python3 "$here/compile_speed_bench.py" "$build/veltc"
"$here/tight_loop_bench.sh" "$build"
