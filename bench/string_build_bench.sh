#!/bin/bash
# string_build_bench.sh: text built piece by piece. Builds bench/string_build.velt with veltc and
# bench/string_build.cpp (std::string +=) with the target's g++ -O2, runs both under the same Wine
# ROUNDS times, and reports the fastest pass of each case (the time of one build) as the programs
# measured it, and the ratio.
# Usage: bench/string_build_bench.sh [BUILD_DIR] [ROUNDS]     (BUILD_DIR defaults to build)
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start string-build "$@"

mkdir -p "$work/velt" "$work/cxx"
"$build/veltc" build "$here/string_build.velt" -o "$work/velt/string_build.exe" --runtime "$build/target/velt.exe"
i686-w64-mingw32-g++-posix -O2 -std=c++20 -static -o "$work/cxx/string_build.exe" "$here/string_build.cpp"

for _ in $(seq "$rounds"); do
    for kind in velt cxx; do
        wine_bench_run "$work/$kind" string_build.exe >/dev/null
        cat "$work/$kind/trace.log" >>"$work/$kind.all"
    done
done
if [ "$(grep '^check' "$work/velt.all" | sort -u)" != "$(grep '^check' "$work/cxx.all" | sort -u)" ]; then
    echo "string build: the programs built different texts:" >&2
    sort -u "$work/velt.all" "$work/cxx.all" | grep '^check' >&2
    exit 1
fi
# best KIND CASE: the fastest pass of CASE over every run of KIND
best() { awk -v c="$2" '$1 == c && (b == "" || $2 < b) { b = $2 } END { print b }' "$work/$1.all"; }

echo "string build: s = s + piece, $rounds runs of 3 passes each, fastest pass as timed inside each program"
for case in one ten; do
    v=$(best velt $case) c=$(best cxx $case)
    label=$([ $case = one ] && echo "1 MiB from 1-byte pieces " || echo "10 MiB from 10-byte pieces")
    awk -v l="$label" -v v="$v" -v c="$c" \
        'BEGIN { printf "  %s  veltc %9.1f ms   std::string += %8.1f ms   ratio %.2f\n", l, v, c, (c > 0 ? v / c : 0) }'
done
