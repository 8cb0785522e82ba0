#!/bin/bash
# text_copy_bench.sh: text streams against the C library. Makes a 10 MB file of CR LF text lines,
# then runs bench/text_copy.velt (ReadLine, WriteLine) and bench/text_copy.c (fgets, fputs; built
# for the same target) under the same Wine, ROUNDS times each, side by side, and reports each
# program's fastest pass as it measured it (Wine start-up excluded), the ratio, and whether the two
# copies came out the same.   Usage: bench/text_copy_bench.sh [BUILD_DIR] [ROUNDS]
set -eu
. "$(dirname "$0")/wine_bench.sh"
wine_bench_start text-copy "$@"

mkdir -p "$work/velt" "$work/c"
"$build/veltc" build "$here/text_copy.velt" -o "$work/velt/text_copy.exe" --runtime "$build/target/velt.exe"
i686-w64-mingw32-gcc -O2 -o "$work/c/text_copy.exe" "$here/text_copy.c"
# Lines of 0 to 120 bytes, like kit files and logs: 10 MB in all.
python3 - "$work/velt/input.txt" <<'PY'
import sys
out, size, n = bytearray(), 10 * 1000 * 1000, 0
while len(out) < size:
    n += 1
    out += (b"%d,instrument %d,zone,%s" % (n, n % 18, b"x" * ((n * 7919) % 90)))[: (n * 31) % 121] + b"\r\n"
open(sys.argv[1], "wb").write(out)
PY
cp "$work/velt/input.txt" "$work/c/input.txt"

# run KIND: runs KIND/text_copy.exe once; prints "LINES PASS_MS..."
run() {
    wine_bench_run "$work/$1" text_copy.exe >/dev/null
    awk '$1 == "lines" { lines = $2 } $1 == "ms" { passes = passes " " $2 } END { print lines passes }' \
        "$work/$1/trace.log"
}

velt="" c=""
for _ in $(seq "$rounds"); do
    velt="$velt $(run velt | cut -d' ' -f2-)"
    c="$c $(run c | cut -d' ' -f2-)"
done
lines=$(awk '$1 == "lines" { print $2 }' "$work/velt/trace.log")
same=differ
cmp -s "$work/velt/output.txt" "$work/c/output.txt" && cmp -s "$work/velt/output.txt" "$work/velt/input.txt" && same=same
best() { printf '%s\n' $1 | sort -g | head -1; }
velt_ms=$(best "$velt") c_ms=$(best "$c")
echo "text copy: 10 MB, $lines lines read line by line and written back, $rounds runs of 3 passes each," \
    "fastest pass as timed inside each program; outputs $same"
echo "  TextInputStream.ReadLine + TextOutputStream.WriteLine: $velt_ms ms; every pass:$velt"
echo "  C fgets + fputs (mingw-w64 -O2):                       $c_ms ms; every pass:$c"
awk -v a="$velt_ms" -v b="$c_ms" 'BEGIN { printf "  ratio velt/C: %.2f\n", (b > 0 ? a / b : 0) }'
