#!/bin/bash
# Screenshot of a program's windows for a person to look at: builds nothing, runs PROGRAM (an .exe,
# or a .velt file compiled with out/veltc first) under the Wine fixture in STATE_DIR, waits
# SECONDS, saves the screen to OUT.png and ends the program (and the fixture, when it started it).
# Usage: tests/ui/shot.sh STATE_DIR PROGRAM OUT.png [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/common.sh"
[ $# -ge 3 ] || { echo "usage: $0 STATE_DIR PROGRAM OUT.png [SECONDS]" >&2; exit 2; }
state=$(abs_dir "$1")
program=$2
out=$(realpath -m "$3")
wait=${4:-3}
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $program in
    *.velt) "$root/out/veltc" build "$program" -o "$work/program.exe" --runtime "$root/out/velt.exe" ;;
    *) cp "$program" "$work/program.exe" ;;
esac
started=
if [ ! -f "$state/display" ]; then
    "$here/../wine/start.sh" "$state"
    started=1
fi
trap 'rm -rf "$work"; [ -z "$started" ] || "$here/../wine/stop.sh" "$state"' EXIT
wine_env "$state"
(cd "$work" && VELT_MSGBOX_LOG="$work/messages.log" wine program.exe >/dev/null 2>&1) &
pid=$!
sleep "$wait"
import -window root "$out"
kill "$pid" 2>/dev/null || true
wine taskkill /f /im program.exe >/dev/null 2>&1 || true
echo "saved $out"
