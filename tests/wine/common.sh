# Shared settings for the Wine test scripts (sourced, not run): where a state
# directory keeps its prefix, and the environment every Wine call gets.
# shellcheck shell=bash

# Quiet Wine, and never offer to download Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine wants a HOME; CI environments sometimes have none.
if [ -z "${HOME:-}" ]; then
    HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
    export HOME
fi

# wine_env STATE_DIR: points WINEPREFIX (and DISPLAY, once start.sh wrote it) at STATE_DIR.
wine_env() {
    export WINEPREFIX="$1/prefix"
    if [ -f "$1/display" ]; then
        DISPLAY=$(cat "$1/display")
        export DISPLAY
    fi
}

# absolute STATE_DIR, so a later cd cannot move it
abs_dir() {
    mkdir -p "$1"
    (cd "$1" && pwd)
}

# running PID: true while PID exists and is not a zombie
running() {
    local st
    st=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    case $st in Z*) return 1 ;; esac
}

# prefix_runs NAME: true if a process of the current WINEPREFIX has NAME in its command line
prefix_runs() {
    local pid
    for pid in $(pgrep -f "$1"); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            return 0
        fi
    done
    return 1
}
