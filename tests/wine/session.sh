#!/bin/bash
# Runs COMMAND inside a Wine test session: start.sh first, DISPLAY, WINEPREFIX and the quiet
# Wine settings exported, stop.sh afterwards (also on Ctrl-C); exits with COMMAND's code.
# Usage: tests/wine/session.sh STATE_DIR COMMAND [ARGS...]   e.g. ... build/wine wine velt.exe
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

[ $# -ge 2 ] || { echo "usage: $0 STATE_DIR COMMAND [ARGS...]" >&2; exit 2; }
state=$(abs_dir "$1")
shift

trap '"$here/stop.sh" "$state"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$here/start.sh" "$state"
wine_env "$state"
export VELT_WINE_STATE="$state"

status=0
"$@" || status=$?
exit "$status"
