#!/bin/bash
# run_kx9.sh [BUILD_DIR]: starts out/KX9.exe under Wine from out/ (its docs folder beside it).
# With DISPLAY set, its window opens on that display and the script ends with the program.
# Without one, KX9 runs on a private Xvfb; once its main window is shown, a screenshot of that
# window goes to out/kx9.png, the path is printed, and the program is ended with the session.
# The Wine prefix is BUILD_DIR/kx9run/prefix (made on first use), apart from the tests' own.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
title='KX9 Drum-Kit Editor'
. "$root/tests/wine/common.sh"

if [ "${1:-}" = --screenshot ]; then  # inside the session: DISPLAY and WINEPREFIX are set
    cd "$root/out"
    wine KX9.exe >/dev/null 2>&1 &
    window=
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "run_kx9.sh: the window '$title' did not appear within 120 s" >&2; exit 1; }
    sleep 2  # the first paint of every control
    import -window "$window" kx9.png
    echo "$root/out/kx9.png"
    exit 0
fi

build=$(cd "${1:-$root/build}" && pwd)
state=$build/kx9run
cd "$root/out"
if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$state"
    export WINEPREFIX=$state/prefix
    exec wine KX9.exe
fi
exec "$root/tests/wine/session.sh" "$state" "$root/tools/run_kx9.sh" --screenshot
