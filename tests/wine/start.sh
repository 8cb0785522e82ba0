#!/bin/bash
# Wine test fixture, set-up half: starts a private Xvfb, makes (once) and reuses a 32-bit
# Wine prefix in STATE_DIR/prefix, and leaves a persistent wineserver for it running.
# Usage: tests/wine/start.sh STATE_DIR     (undo with stop.sh STATE_DIR)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

[ $# -eq 1 ] || { echo "usage: $0 STATE_DIR" >&2; exit 2; }
state=$(abs_dir "$1")
prefix="$state/prefix"
# Wine programs take Ctrl-C as a console event and may go on; stop after the current step.
trap 'exit 130' INT TERM

fail() {
    echo "start.sh: $*" >&2
    exit 1
}

for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done
if ! wine --version >/dev/null 2>&1; then
    fail "wine cannot run here: $(wine --version 2>&1 | tail -n 1)
  This machine may not run 32-bit Linux programs natively; tests/wine/qemu-setup.sh (as root)
  sets up qemu-user to run them."
fi

# Whatever a previous run left behind goes first: its wineserver may talk to a dead display.
"$here/stop.sh" "$state"

display_ready() {
    if command -v xdpyinfo >/dev/null; then
        xdpyinfo -display ":$1" >/dev/null 2>&1
    else
        [ -S "/tmp/.X11-unix/X$1" ]
    fi
}

# A display is free if no server holds its lock; Xvfb clears a lock left by a dead one.
display_free() {
    local pid
    if [ -e "/tmp/.X$1-lock" ]; then
        pid=$(tr -dc 0-9 <"/tmp/.X$1-lock" 2>/dev/null) || return 1
        [ -z "$pid" ] || ! running "$pid"
    else
        [ ! -e "/tmp/.X11-unix/X$1" ]
    fi
}

# Take the first free display from :90 up. Another Xvfb may grab the same number between our
# check and its start; then ours exits at once and we move on to the next number.
start_xvfb() {
    local n pid failures=0
    for n in $(seq 90 189); do
        display_free "$n" || continue
        setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp \
            </dev/null >"$state/xvfb.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            if display_ready "$n"; then
                # the lock file holds the server's own pid
                pid=$(tr -dc 0-9 <"/tmp/.X$n-lock" 2>/dev/null || echo "$pid")
                echo "$pid" >"$state/xvfb.pid"
                echo ":$n" >"$state/display"
                return 0
            fi
            running "$pid" || break
            sleep 0.1
        done
        if running "$pid"; then
            kill -9 "$pid" 2>/dev/null || true
            fail "Xvfb :$n did not answer within 10 s; its log:
$(cat "$state/xvfb.log")"
        fi
        failures=$((failures + 1))
        if [ "$failures" -ge 5 ]; then
            fail "Xvfb failed to start; its last log:
$(cat "$state/xvfb.log")"
        fi
    done
    fail "no free X display between :90 and :189"
}

start_xvfb
wine_env "$state"

# A crash must end the program, never wait on a person: no crash dialog, and no
# debugger attached automatically (an empty Debugger means none is started).
# No window manager runs on the test display: without "Managed"="N", showing or hiding a window
# waits 2 s for one to answer. Sound goes through ALSA, to the device each run's HOME names
# (run.sh: a silent one unless the test routes it to a file).
settings='REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="1"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"="alsa"
'
settings_stamp=$(printf '%s' "$settings" | md5sum | cut -d' ' -f1)
write_settings() {
    printf '%s' "$settings" >"$prefix/drive_c/velt-settings.reg"
    wine regedit /S 'C:\velt-settings.reg'
    rm -f "$prefix/drive_c/velt-settings.reg"
    wineserver -w
}

# The prefix is made once; the stamp is written last, so an interrupted set-up is redone.
if [ ! -f "$state/prefix.ready" ]; then
    echo "start.sh: creating Wine prefix $prefix (once)" >&2
    rm -rf "$prefix" "$state/settings.ready"
    WINEARCH=win32 wine wineboot --init >"$state/wineboot.log" 2>&1 ||
        fail "wineboot failed; see $state/wineboot.log"
    wineserver -w
    wine --version >"$state/prefix.ready"
fi
# The settings are applied again whenever they change.
if [ "$(cat "$state/settings.ready" 2>/dev/null)" != "$settings_stamp" ]; then
    write_settings >>"$state/wineboot.log" 2>&1
    grep -q '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg" ||
        fail "could not set up $prefix; see $state/wineboot.log"
    echo "$settings_stamp" >"$state/settings.ready"
fi
# The silent sound device every program run gets by default.
mkdir -p "$state/home"
echo 'pcm.!default { type null }' >"$state/home/.asoundrc"

# One wineserver, kept for the whole run, so each test's Wine start is quick.
wineserver -p </dev/null >/dev/null 2>&1

# Wine's own background processes (services, and explorer.exe, which owns the desktop) are
# started by the first program that needs them and inherit its stdout and stderr; from a test
# that would keep ctest's pipes open. So start them here, writing to a log, and keep them: the
# desktop closes a second after its last program ends, so an idle cmd.exe, reading a pipe
# nobody writes, stays attached to it until stop.sh ends the wineserver.
rm -f "$state/keeper.in"
mkfifo "$state/keeper.in"
setsid wine cmd <>"$state/keeper.in" >"$state/keeper.log" 2>&1 &
wine cmd /c exit </dev/null >"$state/warmup.log" 2>&1 ||
    fail "wine does not start programs; see $state/warmup.log"
# The desktop usually comes up with the warm-up program. On a loaded machine (or under
# qemu-user) it may not; then start it ourselves, as Wine would, with its output in a log.
desktop_up() {
    local n=$1
    for _ in $(seq "$n"); do
        prefix_runs 'explorer.exe /desktop' && return 0
        sleep 0.5
    done
    return 1
}
if ! desktop_up 40; then
    setsid wine 'C:\windows\system32\explorer.exe' /desktop </dev/null >"$state/desktop.log" 2>&1 &
    desktop_up 240 || fail "Wine's desktop (explorer.exe) did not start within 140 s"
fi
