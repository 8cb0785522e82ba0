#!/bin/bash
# list_fill_bench.sh: a list box filled with 100,000 three-column rows and sorted (bench/list_fill.velt)
# against a native report-style list view doing the same (bench/list_fill.c), interleaved ROUNDS times
# under one Wine session; prints each side's fastest fill and sort in milliseconds and the ratios.
# Usage: bench/list_fill_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start list-fill "$@"

mkdir -p "$work/velt" "$work/native"
"$build/veltc" build "$here/list_fill.velt" -o "$work/velt/list_fill.exe" --runtime "$build/target/velt.exe"
i686-w64-mingw32-gcc -O2 -o "$work/native/list_fill.exe" "$here/list_fill.c" -mwindows -lcomctl32

best() { sort -n | head -1; }
for _ in $(seq "$rounds"); do
    for kind in velt native; do
        wine_bench_run "$work/$kind" list_fill.exe >/dev/null
        awk '{ sub(/\r$/, "") } $1 == "ms" { print $3, $5 }' "$work/$kind/trace.log" >>"$work/$kind.ms"
        grep first "$work/$kind/trace.log" >&2
    done
done
vf=$(cut -d' ' -f1 "$work/velt.ms" | best); vs=$(cut -d' ' -f2 "$work/velt.ms" | best)
nf=$(cut -d' ' -f1 "$work/native.ms" | best); ns=$(cut -d' ' -f2 "$work/native.ms" | best)
echo "list box: fill $vf ms, sort $vs ms; native list view: fill $nf ms, sort $ns ms"
awk -v a=$((vf + vs)) -v b=$((nf + ns)) 'BEGIN { printf "ratio (fill + sort, list box / list view): %.2f\n", a / (b ? b : 1) }'
