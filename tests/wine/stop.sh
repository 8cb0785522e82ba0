#!/bin/bash
# Wine test fixture, clean-up half: ends the prefix's wineserver (and so every Wine
# process in it) and the Xvfb that start.sh left. Safe after a failed or partial start.
# Usage: tests/wine/stop.sh STATE_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

[ $# -eq 1 ] || { echo "usage: $0 STATE_DIR" >&2; exit 2; }
[ -d "$1" ] || exit 0
state=$(cd "$1" && pwd)

if [ -d "$state/prefix" ]; then
    WINEPREFIX="$state/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
fi

pidfile="$state/xvfb.pid"
if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # only if that pid is still our Xvfb (pids get reused)
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            running "$pid" || break
            sleep 0.1
        done
        if running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    fi
fi
rm -f "$pidfile" "$state/display" "$state/keeper.in"
