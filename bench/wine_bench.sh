# wine_bench.sh: what the benchmarks run under Wine share (sourced, not run). Before sourcing, set
# bench_name; after it: root, build (from $1), rounds (from $2, 3 when not given), state (the
# benchmarks' own Wine prefix, made once and kept: the test suite's fixture may be in use), work (a
# scratch folder, removed at exit, when the fixture is also stopped), and start_wine.
# shellcheck shell=bash
root=$(dirname "$here")
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-3}
state=$build/bench-wine
work=$(mktemp -d "${TMPDIR:-/tmp}/velt-$bench_name.XXXXXX")

finish() {
    "$root/tests/wine/stop.sh" "$state" || true
    rm -rf "$work"
}
trap finish EXIT

# A start on a loaded machine may miss Wine's desktop coming up; a later start finds it.
start_wine() {
    "$root/tests/wine/start.sh" "$state" || "$root/tests/wine/start.sh" "$state" || "$root/tests/wine/start.sh" "$state"
}
