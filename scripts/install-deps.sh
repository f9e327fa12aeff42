#!/usr/bin/env bash
# Installs what is missing on a Debian or Ubuntu machine, by set:
#   run        build and run the programs (always included)
#   package    build the Debian package (scripts/package.sh)
#   test       the tests: X server and window tools, screenshots, locales, the package's checks
#   fuzz       the libFuzzer targets (clang)
#   bench      the benchmarks
#   installer  the Windows installer made from a stand-in kit and tried under Wine: NSIS, Wine
#   windows    the Windows build from Debian: Qt's and libzip's sources, MinGW-w64 and its zlib,
#              the installer set and the tools of the smoke runs (test-windows.sh)
# Usage: install-deps.sh [run|package|test|fuzz|bench|installer|windows]...   (no argument: run)
# Each set is one array below; add a package to the set whose scripts need it.
set -euo pipefail

run=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    libxcb1-dev libxcb-xinput-dev libxcb-present-dev
    qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols
    libzip-dev
    fonts-dejavu-core fonts-liberation
    # Qt's own texts (file dialog, print dialog) in the user's language
    qt6-translations-l10n
)
package=(
    dpkg-dev file
)
test=(
    xvfb xauth xdotool x11-utils imagemagick
    libx11-dev libxtst-dev
    locales
    # smoke runs: a desktop (window manager, D-Bus, AT-SPI + Python reader), Weston, XWayland
    openbox dbus at-spi2-core python3-gi python3-pyatspi python3-xlib weston xwayland qt6-wayland
    lintian appstream desktop-file-utils
    # the tests on the next Debian release, in a root of its own (test-debian-root.sh)
    debootstrap
    # a real spreadsheet program opens every copy the workbook writer's tests save
    libreoffice-calc-nogui
    # the text of the PDF ArkuszKAMT prints, and its first page as an image
    poppler-utils
)
fuzz=(
    clang libclang-rt-dev
)
bench=(
    xvfb xauth x11-utils
    libx11-dev libxtst-dev libxi-dev gnuplot-nox
    # the variant with accessibility on: a D-Bus session, the AT-SPI bus and a Python listener
    dbus at-spi2-core python3-gi python3-pyatspi
    # a machine kept busy beside a run: stress-ng --cpu 2 & bash scripts/bench-timing.sh ...
    stress-ng
)

installer=(
    nsis wine wine64 xvfb xauth
)
windows=(
    # Qt for Windows built from Debian's qt6-base source with the host tools of the same version
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix ninja-build perl qt6-base-dev-tools
    # libzip for Windows built from Debian's libzip source, against MinGW's zlib
    libz-mingw-w64-dev
    # the zip, and the tests: Wine on an X server, windows found and screenshots
    zip unzip xdotool wmctrl x11-utils imagemagick openbox
    # the timing check's report read from the clipboard Wine shares with the X server
    python3-xlib
    # the fonts of Windows that Wine stands in for (Courier, MS Sans Serif, Tahoma)
    fonts-wine fonts-liberation
)

packages=("${run[@]}")
locales=0
for set in "$@"; do
    case $set in
        run) ;;
        package) packages+=("${package[@]}") ;;
        test) packages+=("${test[@]}") && locales=1 ;;
        fuzz) packages+=("${fuzz[@]}") ;;
        bench) packages+=("${bench[@]}") ;;
        installer) packages+=("${installer[@]}") ;;
        windows) packages+=("${installer[@]}" "${windows[@]}") ;;
        *) echo "install-deps.sh: unknown set '$set' (run, package, test, fuzz, bench, installer, windows)" >&2 && exit 2 ;;
    esac
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The tests run the programs also as Polish and American desktops have them.
generate_locales() {
    local wanted=(pl_PL.UTF-8 en_US.UTF-8) absent=()
    for l in "${wanted[@]}"; do
        locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || absent+=("$l")
    done
    [ ${#absent[@]} -eq 0 ] && return 0
    for l in "${absent[@]}"; do
        $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    done
    $sudo locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # Duplicates between sets are harmless: apt-get installs each package once.
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$locales" = 1 ]; then
    generate_locales
fi
