#!/bin/bash
# tight_loop_bench.sh: speed of veltc's code on a tight loop. Builds bench/tight_loop.velt with veltc
# and bench/tight_loop.c with gcc -O0, runs both under Wine ROUNDS times each, and reports each
# loop's fastest pass as the program measured it (Wine start-up excluded) and the ratio of the two.
# Usage: bench/tight_loop_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start tight-loop "$@"

mkdir -p "$work/velt" "$work/gcc"
"$build/veltc" build "$here/tight_loop.velt" -o "$work/velt/tight_loop.exe" --runtime "$build/target/velt.exe"
i686-w64-mingw32-gcc -O0 -o "$work/gcc/tight_loop.exe" "$here/tight_loop.c"

# run KIND: runs KIND/tight_loop.exe once; prints "SUM PROCESS_MS PASS_MS..."
run() {
    local ms
    ms=$(wine_bench_run "$work/$1" tight_loop.exe)
    awk -v ms="$ms" '$1 == "sum" { sum = $2 } $1 == "ms" { passes = passes " " $2 } END { print sum, ms passes }' \
        "$work/$1/trace.log"
}

# summary RESULTS...: "FASTEST_PASS SHORTEST_RUN EVERY_PASS..." over all runs
summary() {
    printf '%s\n' "$@" | awk '
        { if (NR == 1 || $2 < run) run = $2
          for (i = 3; i <= NF; i++) { if (best == "" || $i < best) best = $i; all = all " " $i } }
        END { print best, run all }'
}

velt=() gcc=()
for _ in $(seq "$rounds"); do
    result=$(run velt)
    velt+=("$result")
    result=$(run gcc)
    gcc+=("$result")
done
sums=$(printf '%s\n' "${velt[@]}" "${gcc[@]}" | awk '{ print $1 }' | sort -u)
if [ "$(echo "$sums" | wc -l)" -ne 1 ] || [ -z "$sums" ]; then
    echo "tight loop: the programs' sums differ:" "$sums" >&2
    exit 1
fi
read -r velt_ms velt_run velt_passes <<<"$(summary "${velt[@]}")"
read -r gcc_ms gcc_run gcc_passes <<<"$(summary "${gcc[@]}")"

echo "tight loop: 10^8 Integer additions (sum $sums), $rounds runs of 3 passes each," \
    "fastest pass as timed inside each program"
echo "  veltc:     loop $velt_ms ms (shortest whole Wine run $velt_run ms); every pass: $velt_passes"
echo "  gcc -O0:   loop $gcc_ms ms (shortest whole Wine run $gcc_run ms); every pass: $gcc_passes"
awk -v a="$velt_ms" -v b="$gcc_ms" 'BEGIN { printf "  ratio veltc/gcc-O0: %.2f\n", (b > 0 ? a / b : 0) }'
