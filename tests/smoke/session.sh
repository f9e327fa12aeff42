#!/usr/bin/env bash
# Runs one command on a private desktop as users have it: a display with a window manager, a
# D-Bus session bus and, through it, the AT-SPI accessibility bus. The display is
#   x11       an X server (Xvfb) with openbox (the default);
#   wayland   Weston with its desktop shell, no X server for the programs;
#   xwayland  the same Weston with an X server for X clients (XWayland).
# Weston runs in a window of a private X server of its own (its X11 back end), not on its
# headless back end: that one has no seat, and a compositor without a keyboard is no user's
# desktop (Weston 13 and later place a full-screen window again after its first frame only
# through the seats: without one it stays below the panel).
# Usage: session.sh [--display x11|wayland|xwayland] [--size WxHxD] [--limit SECONDS] command...
# The command sees DISPLAY (X11, XWayland), WAYLAND_DISPLAY (Weston), DBUS_SESSION_BUS_ADDRESS
# and a private XDG_RUNTIME_DIR; its exit status is the session's. Everything started here is
# ended on the way out, also when the time limit is reached.
set -euo pipefail

kind=x11
size=1024x768x24
limit=150
while [ $# -gt 0 ]; do
    case $1 in
        --display) kind=$2 && shift 2 ;;
        --size) size=$2 && shift 2 ;;
        --limit) limit=$2 && shift 2 ;;
        *) break ;;
    esac
done
case $kind in
    x11 | wayland | xwayland) ;;
    *) echo "session.sh: unknown display '$kind'" >&2 && exit 2 ;;
esac
[ $# -gt 0 ] || { echo "usage: session.sh [--display D] [--size WxHxD] [--limit S] command..." >&2 \
    && exit 2; }

work=$(mktemp -d /tmp/kamt-session.XXXXXX)
chmod 700 "$work"
pids=()
cleanup() {
    local pid i
    # The last started first: the bus and the window manager before the display they use.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    # Only what is still there after 2.5 s is killed outright, so that no number is reused.
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || continue 2
            sleep 0.05
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No desktop's own settings or caches leak in, and none are left behind; nor temporary files.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR"

unset DISPLAY WAYLAND_DISPLAY

# A private X server (Xvfb); its display goes to DISPLAY.
start_xvfb() {
    # -displayfd lets the server take the first free display number, so parallel runs never meet.
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/xvfb.log" >&2 && exit 1; }
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "session.sh: Xvfb did not start" >&2 && exit 1; }
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
}

start_x11() {
    start_xvfb
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # The window manager is up once it has claimed the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/openbox.log" >&2 && exit 1; }
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' \
        || { echo "session.sh: openbox did not start" >&2 && exit 1; }
}

start_weston() {
    # Weston's X11 back end gives it a seat with the X server's keyboard and pointer.
    start_xvfb
    # --debug lets any client take a screenshot: the scenarios save one when they fail.
    local options=(--backend=x11-backend.so --use-pixman --width="${size%%x*}"
        --height="$(cut -dx -f2 <<<"$size")" --socket=wayland-kamt --idle-time=0 --no-config
        --log="$work/weston.log" --debug)
    [ "$kind" = xwayland ] && options+=(--xwayland)
    weston "${options[@]}" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/wayland-kamt" ] && break
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/weston.log" >&2 && exit 1; }
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/wayland-kamt" ] \
        || { echo "session.sh: weston did not start" >&2 && exit 1; }
    export WAYLAND_DISPLAY=wayland-kamt
    # The programs and the scenario see Weston only: its own X server is no display of theirs.
    unset DISPLAY
    if [ "$kind" = xwayland ]; then
        # Weston takes the first free X display and starts the X server on its first client.
        local line=""
        for _ in $(seq 100); do
            line=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" || true)
            [ -n "$line" ] && break
            sleep 0.05
        done
        [ -n "$line" ] || { echo "session.sh: weston started no X server" >&2 && exit 1; }
        export DISPLAY=${line##* }
        # An Xwayland built with libei (Debian 14's 24.1) first offers injected input to the
        # compositor through it; where the compositor takes none (Weston), it goes back to plain
        # XTest but loses the event it tried with. That event is a Shift press and release, before
        # any program runs.
        xdotool key shift
    fi
}

if [ "$kind" = x11 ]; then
    start_x11
else
    start_weston
fi

# The session bus runs the accessibility bus launcher on the first request for the AT-SPI bus
# (from the program or from the reader) and takes it down when the bus itself goes away.
dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$work/bus-address" 5>"$work/bus-pid"
pids+=("$(cat "$work/bus-pid")")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

status=0
timeout --kill-after=5 "$limit" "$@" || status=$?
[ $status -eq 124 ] && echo "session.sh: '$*' did not end within $limit s" >&2
exit $status
