#!/usr/bin/env bash
# The Windows programs under Wine, on an X server of their own with a window manager, started
# from the portable zip unpacked into a fresh folder (so the kit proves it needs nothing else),
# under Polish regional settings (Wine takes the Windows locale from LANG):
#   calculator  scores 0,25 for "Reakcja prosta", "12 lat i młodsi": an "Information" box
#   reaction    the main menu, then 1, 2 and a key: the first white square of the trial run
#   launcher    its "Kalkulator KAMT" button starts the calculator
#   sheet       ArkuszKAMT with the Excel fixture named on its command line: the scored sheet with
#               its points columns and two refused cells, and no error box
#   timing      KAMT_Pomiar: its report, copied with Ctrl+C, names the way Wine gives ("DXGI after
#               present", the better ones refused) and the verdict "przybliżony" for that reason
#   scorer      kamt-punkty.exe scores the Excel fixture read from a pipe into a file, and named
#               on its command line to standard output: the CSV of the Linux program, byte for
#               byte, exit status 1 and its messages of the two refused cells
# Checked from window titles (xdotool), screenshots (ImageMagick) and files; the screenshots stay
# in <build-dir>/smoke/ for a person to look at.
# Usage: smoke.sh <build-dir>      (after scripts/build-windows.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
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

# Starts a program of the kit, with its arguments, in the background.
start() {
    (cd "$kit" && LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 QT_QPA_PLATFORM=windows \
        "$here/wine-run.sh" "$prefix" "$kit" "$kit/$1" "${@:2}" >"$out/$1.log" 2>&1) &
}

# A file of this machine as a Windows program under Wine names it (drive Z:).
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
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

# How many pixels of a screenshot have exactly the colour "R,G,B".
pixels_of() {
    convert "$out/$1.png" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -colorspace Gray -format "%[fx:round(mean*w*h)]" info:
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

# The refused cells' and the points columns' backgrounds (sheet/SheetTableModel.cpp).
refused_colour="255,205,205"
points_colour="226,238,255"

sheet() {
    cp "$root/tests/data/workbooks/excel.xlsx" "$out/klasa.xlsx"
    start ArkuszKAMT.exe "$(windows_path "$out/klasa.xlsx")"
    local id
    id=$(window "Punkty klasy" 60)
    focus "$id"
    # The sheet is read and scored once the window is up: its refused cells show then.
    local refused=0
    for _ in $(seq 40); do
        shot sheet
        refused=$(pixels_of sheet "$refused_colour")
        [ "$refused" -gt 0 ] && break
        sleep 0.25
    done
    sleep 0.5
    shot sheet
    # An error box would be a second window of the program's title.
    local windows
    windows=$(xdotool search --onlyvisible --name "^Punkty klasy\$" | wc -l)
    [ "$windows" -eq 1 ] || fail "$windows windows 'Punkty klasy' (an error box?)"
    # Two refused cells (Kowalska's "#DIV/0!", Wiśniewski's missing age), more than one cell's
    # worth of the colour (with the columns as narrow as their headers allow, a cell is about
    # 1100 pixels of it beside its text and icon; both: 2227); five points columns of four pupils,
    # a colour nowhere else.
    refused=$(pixels_of sheet "$refused_colour")
    local points
    points=$(pixels_of sheet "$points_colour")
    [ "$refused" -ge 1700 ] || fail "refused cells: $refused pixels of $refused_colour, not 1700 or more"
    [ "$points" -ge 20000 ] || fail "points columns: $points pixels of $points_colour, not 20000 or more"
    # Closed as a user closes it, the window found again: Wine may have made it anew meanwhile.
    id=$(window "Punkty klasy" 10)
    focus "$id"
    xdotool key alt+F4
    gone "Punkty klasy" 20
    echo "sheet: the scored workbook with its points columns and refused cells (sheet.png)"
}

# The scored Excel fixture as kamt-punkty writes it on Linux.
scored=$here/excel-punkty.csv
refusals='wiersz 5, kolumna "Krzyżowy": "#DIV/0!" nie jest liczbą
wiersz 7, kolumna "Wiek": brak wieku; wyniki tego wiersza nie są liczone
odrzucone komórki: 2; ich punkty są puste'

# Runs kamt-punkty.exe with its arguments and returns its exit status; its standard input and
# output are the caller's, its messages go to $out/scorer.err.
punkty() {
    (cd "$kit" && LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 \
        "$here/wine-run.sh" "$prefix" "$kit" "$kit/kamt-punkty.exe" "$@" 2>"$out/scorer.err")
}

# Its messages, one a line, without Windows's CR before each LF.
scorer_messages() {
    grep '^kamt-punkty: ' "$out/scorer.err" | tr -d '\r'
}

# The refusals as it says them, each after the file's name as given ($1: "" for standard input).
expected_messages() {
    local line
    while IFS= read -r line; do
        printf 'kamt-punkty: %s%s\n' "${1:+$1: }" "$line"
    done <<<"$refusals"
}

scorer() {
    local status=0
    punkty -o "$(windows_path "$out/punkty-z-potoku.csv")" <"$root/tests/data/workbooks/excel.xlsx" ||
        status=$?
    [ "$status" -eq 1 ] || fail "kamt-punkty.exe from a pipe: exit status $status, not 1 (refusals)"
    cmp "$scored" "$out/punkty-z-potoku.csv" ||
        fail "kamt-punkty.exe from a pipe: not the expected CSV ($scored)"
    [ "$(scorer_messages)" = "$(expected_messages "")" ] ||
        fail "kamt-punkty.exe from a pipe: messages $(cat "$out/scorer.err")"

    status=0
    local named
    named=$(windows_path "$root/tests/data/workbooks/excel.xlsx")
    punkty "$named" </dev/null \
        >"$out/punkty-na-wyjscie.csv" || status=$?
    [ "$status" -eq 1 ] || fail "kamt-punkty.exe to standard output: exit status $status, not 1"
    cmp "$scored" "$out/punkty-na-wyjscie.csv" ||
        fail "kamt-punkty.exe to standard output: not the expected CSV ($scored)"
    [ "$(scorer_messages)" = "$(expected_messages "$named")" ] ||
        fail "kamt-punkty.exe to standard output: messages $(cat "$out/scorer.err")"
    echo "scorer: the Excel workbook scored from a pipe into a file and to standard output"
}

timing() {
    start KAMT_Pomiar.exe
    local id
    id=$(window "Sprawdzenie pomiaru czasu" 120)
    focus "$id"
    # About 20 s of measuring, then the report: Ctrl+C copies it once it is shown.
    local report=""
    for _ in $(seq 90); do
        sleep 1
        xdotool key ctrl+c
        report=$(/usr/bin/python3 "$here/clipboard.py" || true)
        [[ $report == "Pomiar czasu na tym komputerze: "* ]] && break
    done
    printf '%s' "$report" >"$out/timing-report.txt"
    shot timing-report
    local headline
    headline=$(head -1 <<<"$report")
    [[ $headline == "Pomiar czasu na tym komputerze: przybliżony: kwadrat mierzony sposobem „DXGI after present”"* ]] ||
        fail "KAMT_Pomiar's verdict: '$headline' (timing-report.txt)"
    grep -qx "Pomiar kwadratu: DXGI after present (szacunek, nie od klatki)" <<<"$report" ||
        fail "KAMT_Pomiar names another way of timing the square (timing-report.txt)"
    grep -qx -- "- DXGI frame statistics: system odmówił (wywołanie się nie powiodło)" <<<"$report" ||
        fail "KAMT_Pomiar does not list frame statistics as refused (timing-report.txt)"
    xdotool key Escape
    gone "Sprawdzenie pomiaru czasu" 20
    echo "timing: the report names 'DXGI after present', verdict 'przybliżony' (timing-report.png)"
}

for scenario in "${@:2}"; do
    "$scenario"
done
if [ $# -eq 1 ]; then
    calculator
    reaction
    launcher
    sheet
    timing
    scorer
fi
echo "smoke.sh: all passed; screenshots in $out"
