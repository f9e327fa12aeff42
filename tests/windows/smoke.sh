#!/usr/bin/env bash
# The Windows programs under Wine, on an X server of their own with a window manager, started
# from the portable zip unpacked into a fresh folder (so the kit proves it needs nothing else),
# under Polish regional settings (Wine takes the Windows locale from LANG):
#   calculator  scores 0,25 for "Reakcja prosta", "12 lat i młodsi": an "Information" box
#   reaction    the main menu, then 1, 2 and a key: the first white square of the trial run
#   launcher    its "Kalkulator KAMT" button starts the calculator
# Checked from window titles (xdotool) and screenshots (ImageMagick); the screenshots stay in
# <build-dir>/smoke/ for a person to look at.
# Usage: smoke.sh <build-dir>      (after scripts/build-windows.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)

if [ -z "${KAMT_SMOKE_X:-}" ]; then
    export KAMT_SMOKE_X=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

out=$build/smoke
rm -rf "$out"
mkdir -p "$out"
zip=$(ls "$build"/KAMT-*-windows.zip)
unzip -q "$zip" -d "$out"
kit=$out/KAMT
prefix=$build/wineprefix

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT

fail() {
    import -window root "$out/failure.png" 2>/dev/null || true
    echo "smoke.sh: $*; screen in $out/failure.png, output in $out/*.log" >&2
    exit 1
}

start() {
    (cd "$kit" && LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 QT_QPA_PLATFORM=windows \
        "$here/wine-run.sh" "$prefix" "$kit" "$kit/$1" >"$out/$1.log" 2>&1) &
}

# Prints the id of the visible window titled exactly $1, waiting up to $2 seconds.
window() {
    local id
    for _ in $(seq $(($2 * 4))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.25
    done
    fail "no window '$1' within $2 s"
}

gone() {
    for _ in $(seq $(($2 * 4))); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.25
    done
    fail "the window '$1' still open after $2 s"
}

focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.3
}

shot() {
    import -window root "$out/$1.png"
}

# "R,G,B" of a pixel of a screenshot.
pixel() {
    convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# The share (0-1) of light pixels in a region WxH+X+Y of a screenshot.
light_share() {
    convert "$out/$1.png" -crop "$2" -colorspace Gray -threshold 50% -format "%[fx:mean]" info:
}

calculator() {
    start NormyKAMT.exe
    local id
    id=$(window "Kalkulator KAMT" 120)
    focus "$id"
    # The edit has the focus; the list starts on "Reakcja prosta", the groups on the youngest.
    xdotool type --delay 50 "0,25"
    xdotool key Tab Tab alt+p
    local box
    box=$(window "Information" 20)
    sleep 0.5
    shot calculator
    focus "$box"
    xdotool key Return
    gone "Information" 10
    focus "$id"
    xdotool key alt+z
    gone "Kalkulator KAMT" 20
    echo "calculator: box 'Information' shown (calculator.png)"
}

reaction() {
    start KAMT_Odruch.exe
    local id
    id=$(window "KAMT_Odruch" 60)
    focus "$id"
    sleep 1
    shot reaction-menu
    # The menu's white text in the upper left of the black screen.
    local text
    text=$(light_share reaction-menu 500x200+0+0)
    awk -v s="$text" 'BEGIN { exit !(s > 0.005 && s < 0.5) }' || fail "no menu text ($text light)"
    xdotool key 1
    sleep 0.5
    xdotool key 2
    sleep 0.5
    shot reaction-prompt
    xdotool key space
    # The trial's first delay is 2 s; the square is centred.
    local seen=""
    for _ in $(seq 40); do
        shot reaction-square
        if [ "$(pixel reaction-square 512 384)" = "255,255,255" ]; then
            seen=1
            break
        fi
        sleep 0.25
    done
    [ -n "$seen" ] || fail "no white square at the centre within 10 s"
    # 152 px on a side at 1024x768: rows 308 to 459.
    [ "$(pixel reaction-square 512 310)" = "255,255,255" ] || fail "the square is too small"
    [ "$(pixel reaction-square 512 304)" = "0,0,0" ] || fail "the square is too large"
    [ "$(pixel reaction-square 100 384)" = "0,0,0" ] || fail "white beside the square"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    gone "KAMT_Odruch" 20
    echo "reaction: menu, then the white square (reaction-menu.png, reaction-square.png)"
}

launcher() {
    start Start.exe
    local id
    id=$(window "KAMT" 60)
    focus "$id"
    # The calculator's button (it has no shortcut key): 260-300 px from the window's top.
    xdotool mousemove --window "$id" 150 280 click 1
    local calc
    calc=$(window "Kalkulator KAMT" 60)
    sleep 0.5
    shot launcher
    focus "$calc"
    xdotool key alt+z
    gone "Kalkulator KAMT" 20
    focus "$id"
    xdotool key alt+k
    gone "KAMT" 20
    echo "launcher: the calculator started from it (launcher.png)"
}

for scenario in "${@:2}"; do
    "$scenario"
done
if [ $# -eq 1 ]; then
    calculator
    reaction
    launcher
fi
echo "smoke.sh: all passed; screenshots in $out"
