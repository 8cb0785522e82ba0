#!/bin/bash
# run_compiler_benches.sh: the compiler's benchmarks, run by `make bench` and never by the test
# suite: compile speed on a generated 100,000-line program, the speed of veltc's code on a tight
# loop against gcc -O0, and text built piece by piece against std::string, both under Wine.
# Usage: bench/run_compiler_benches.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build}
python3 "$here/compile_speed_bench.py" "$build/veltc"
"$here/tight_loop_bench.sh" "$build"
"$here/string_build_bench.sh" "$build"
