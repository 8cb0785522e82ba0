# wine_bench.sh: what the benchmarks that run programs under Wine share (sourced, not run): their
# own Wine prefix, made once and kept (the test suite's fixture may be in use), a work folder
# removed at the end, and running one program there.
# shellcheck shell=bash

# wine_bench_start NAME [BUILD_DIR] [ROUNDS]: sets here (bench/), root, build (default build/),
# rounds (default 3), state (the prefix's folder) and work (a new folder), starts the Wine session
# and arranges for both to go when the script ends.
wine_bench_start() {
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    root=$(dirname "$here")
    build=$(cd "${2:-$root/build}" && pwd)
    rounds=${3:-3}
    bench_root=$root
    state=$build/bench-wine
    work=$(mktemp -d "${TMPDIR:-/tmp}/velt-$1.XXXXXX")
    trap '"$bench_root/tests/wine/stop.sh" "$state" || true; rm -rf "$work"' EXIT
    # A start on a loaded machine may miss Wine's desktop coming up; a later start finds it.
    "$bench_root/tests/wine/start.sh" "$state" || "$bench_root/tests/wine/start.sh" "$state" ||
        "$bench_root/tests/wine/start.sh" "$state"
}

# wine_bench_run DIR PROGRAM: runs DIR/PROGRAM once with a fresh DIR/trace.log; prints how long the
# whole Wine run took, in milliseconds.
wine_bench_run() {
    local start end
    rm -f "$1/trace.log"
    start=$(date +%s%N)
    (cd "$1" && "$bench_root/tests/wine/run.sh" "$state" --timeout 600 "$2") ||
        { echo "$1/$2 failed" >&2; return 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
