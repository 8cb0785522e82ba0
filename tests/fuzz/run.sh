#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS [FUZZER]: runs FUZZER_fuzz (payload when not given) for a bounded time
# from its seeds; new inputs go to BUILD_DIR/fuzz-corpus/FUZZER, crashes to BUILD_DIR/fuzz-crashes.
set -eu
build=$1 seconds=$2 name=${3:-payload}
corpus=$build/fuzz-corpus/$name
mkdir -p "$corpus" "$build/fuzz-crashes"
# Payload seeds are the test payloads, written by mkpayload; the other fuzzers' seeds are sources,
# and the front end's also the language conformance programs.
here=$(dirname "$0")
if [ "$name" = payload ]; then
  seeds=("$build/fuzz-seeds")
  mkdir -p "${seeds[0]}"
  "$build/mkpayload" --seeds "${seeds[0]}"
elif [ "$name" = frontend ]; then
  seeds=("$here/seeds/$name" "$here/../lang")
else
  seeds=("$here/seeds/$name")
fi
exec "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz-crashes/$name-" "$corpus" "${seeds[@]}"
