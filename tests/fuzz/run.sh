#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS: fuzzes payload reading and linking for a bounded time, starting from
# the test payloads; new inputs go to BUILD_DIR/fuzz-corpus, crashes to BUILD_DIR/fuzz-crashes.
set -eu
build=$1 seconds=$2
mkdir -p "$build/fuzz-corpus" "$build/fuzz-seeds" "$build/fuzz-crashes"
"$build/mkpayload" --seeds "$build/fuzz-seeds"
exec "$build/fuzz/payload_fuzz" -max_total_time="$seconds" -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz-crashes/" "$build/fuzz-corpus" "$build/fuzz-seeds"
