#!/usr/bin/env bash
# Installs what the kit needs to build, run and test on a Debian or Ubuntu machine.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-dejavu-core fonts-liberation
    xvfb xauth xdotool x11-utils imagemagick
    clang libclang-rt-dev
    libxcb1-dev libxcb-xinput-dev libx11-dev libxtst-dev gnuplot-nox
    # smoke runs: locales, a desktop (window manager, D-Bus, AT-SPI + Python reader), Wayland
    locales openbox dbus at-spi2-core python3-gi python3-pyatspi python3-xlib weston xwayland
    qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The smoke runs start the programs under the Polish and the US English locale.
if ! locale -a | grep -qx pl_PL.utf8 || ! locale -a | grep -qx en_US.utf8; then
    $sudo sed -i -E 's/^# *((pl_PL|en_US)\.UTF-8 UTF-8)/\1/' /etc/locale.gen
    $sudo locale-gen >/dev/null
fi
