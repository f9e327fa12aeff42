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
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
