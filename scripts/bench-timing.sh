#!/usr/bin/env bash
# The timing benchmark: recorded against true reaction times, and processor use while waiting,
# for this program and an emulation of the old design, on a private X server.
# Usage: bench-timing.sh [<variant>=<trials>...] [bare=<presses>]
#   default: real=1001 drawn=1001 a11y=407 old=407
# Variants (bench/timing/odruch_bench.cpp): "real", the program, its squares timed from the
# display frame that shows them; "drawn", squares drawn at once and timed by the server's answer;
# "old", the clock of the old design.
# BENCH_FPS sets the X server's simulated refresh rate (default 60; e.g. BENCH_FPS=144).
# BENCH_LOAD=1 keeps both cores busy meanwhile (stress-ng --cpu 2, as a lab PC's other work
# would) and runs the probe at real-time priority, so that its own readings stay true.
# "a11y" is the program with the desktop's accessibility bridge on, on a session bus of its own
# (the AT-SPI bus and registry start on the first request, as on a desktop), with a listener of
# accessibility events standing for the screen reader that makes the bridge hold keys back.
# Writes build-bench/timing/timing.txt, errors-*.dat and timing-histogram.png.
# BENCH_WINDOWS=1 times the Windows build's program instead, under Wine on the same kind of X
# server (default: real=301 drawn=301; "drawn" is the Windows path before Direct3D: the window
# paints the square, GdiFlush, the key timed when its message is handled), cross-built with the
# benchmark in BENCH_WINDOWS_BUILD (default build-windows-bench), written to
# build-bench/timing-windows/. Wine is not Windows: its figures are the paths' own cost. Before
# the programs, the probe times Wine's own share of a key's way with a bare Win32 program
# (bench/timing/wine_raw_keys.cpp).
# The root window is white, so that the probe sees the black window appear.
# Leave the machine otherwise idle while it runs: it measures time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
bash scripts/build.sh build-bench -DKAMT_BENCH=ON
bench=build-bench/bench
out=$PWD/build-bench/timing
if [ "${BENCH_WINDOWS:-0}" = 1 ]; then
    [ $# -eq 0 ] && set -- real=301 drawn=301
    windows=${BENCH_WINDOWS_BUILD:-build-windows-bench}
    bash scripts/install-deps.sh windows
    bash scripts/build-windows.sh "$windows" -DKAMT_BENCH=ON
    qt=$(bash scripts/build-qt-windows.sh | tail -1)
    export BENCH_LAUNCHER="bash $PWD/tests/windows/wine-run.sh $PWD/$windows/wineprefix $qt/bin:$PWD/$windows/kit"
    export BENCH_PROGRAM_CLOCK=raw
    bench=$windows/bench
    out=$PWD/build-bench/timing-windows
fi
[ $# -eq 0 ] && set -- real=1001 drawn=1001 a11y=407 old=407
mkdir -p "$out"
rm -f "$out"/errors-*.dat
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -wr -nolisten tcp -fakescreenfps "${BENCH_FPS:-60}" \
    >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

if [ "${BENCH_LOAD:-0}" = 1 ]; then
    stress-ng --cpu 2 --quiet &
    load=$!
    trap 'kill $xvfb $load 2>/dev/null || true' EXIT
    export BENCH_PROBE_RT=1
fi

DISPLAY=$display LC_ALL=C.UTF-8 dbus-run-session -- bash -c '
    /usr/bin/python3 bench/timing/a11y_listener.py & listener=$!
    trap "kill $listener" EXIT
    build-bench/bench/timing_probe "$@"' probe "$bench" "$out" \
    "$@"
# The histogram sets this program beside the old design: only when both were measured.
if [ -s "$out/errors-real.dat" ] && [ -s "$out/errors-old.dat" ]; then
    gnuplot -e "dir='$out'" bench/timing/histogram.gp
    echo "Written: $out/timing.txt, $out/timing-histogram.png"
else
    echo "Written: $out/timing.txt"
fi
