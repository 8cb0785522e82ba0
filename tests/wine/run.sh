#!/bin/bash
# Runs one Windows program under the Wine prefix and display that start.sh set up in
# STATE_DIR, in the current directory, and exits with the program's exit code.
# Usage: tests/wine/run.sh STATE_DIR [--timeout SECONDS] PROGRAM.exe [ARGS...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

usage() {
    echo "usage: $0 STATE_DIR [--timeout SECONDS] PROGRAM.exe [ARGS...]" >&2
    exit 2
}

[ $# -ge 2 ] || usage
state=$1
shift
limit=120
if [ "$1" = --timeout ]; then
    [ $# -ge 3 ] || usage
    limit=$2
    shift 2
fi
program=$1
case $limit in
    '' | *[!0-9]*) echo "run.sh: --timeout takes whole seconds, not '$limit'" >&2; exit 2 ;;
esac

if [ ! -f "$state/display" ]; then
    echo "run.sh: the Wine fixture was not started (no $state/display);" \
        "run tests/wine/start.sh $state first" >&2
    exit 2
fi
wine_env "$(cd "$state" && pwd)"
# ALSA reads its devices from $HOME/.asoundrc: the fixture's silent device, or the one a test
# names with VELT_AUDIO_HOME (for example a file that captures what the program played).
HOME=${VELT_AUDIO_HOME:-$(cd "$state" && pwd)/home}
export HOME

# Wine hands back only the low 8 bits of a Windows exit code (a non-zero code whose low byte
# is 0 comes back as 1); an unhandled exception gives its status's last byte: 0xC0000005 is 5.
start=$(date +%s%N)
status=0
# Wine ends a program on Ctrl-C with code 0; report the interruption instead.
interrupted=
trap 'interrupted=1' INT
# --foreground keeps the program in our process group: Ctrl-C reaches it, and it may read a
# terminal without being stopped.
timeout --foreground --kill-after=10 "$limit" wine "$@" || status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
if [ -n "$interrupted" ]; then
    exit 130
fi
# 124 (or 137 if it had to be killed hard) is only ours when the time really ran out:
# the program may exit with 124 itself.
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    if [ "$elapsed_ms" -ge $((limit * 1000)) ]; then
        echo "run.sh: $program did not finish within $limit s and was killed" >&2
        exit 124
    fi
fi
exit "$status"
