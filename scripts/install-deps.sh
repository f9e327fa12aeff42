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
    locales
)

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
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
generate_locales
