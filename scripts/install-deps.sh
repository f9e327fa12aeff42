#!/usr/bin/env bash
# Installs what is missing on a Debian or Ubuntu machine, by set:
#   run      build and run the programs (always included)
#   package  build the Debian package (scripts/package.sh)
#   test     the tests: X server and window tools, screenshots, the package's checks
#   fuzz     the libFuzzer targets (clang)
#   bench    the benchmarks
# Usage: install-deps.sh [run|package|test|fuzz|bench]...   (no argument: run)
# Each set is one array below; add a package to the set whose scripts need it.
set -euo pipefail

run=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    libxcb1-dev libxcb-xinput-dev
    fonts-dejavu-core fonts-liberation
)
package=(
    dpkg-dev file
)
test=(
    xvfb xauth xdotool x11-utils imagemagick
    libx11-dev libxtst-dev
    lintian appstream desktop-file-utils
)
fuzz=(
    clang libclang-rt-dev
)
bench=(
    xvfb xauth x11-utils
    libx11-dev libxtst-dev gnuplot-nox
)

packages=("${run[@]}")
for set in "$@"; do
    case $set in
        run) ;;
        package) packages+=("${package[@]}") ;;
        test) packages+=("${test[@]}") ;;
        fuzz) packages+=("${fuzz[@]}") ;;
        bench) packages+=("${bench[@]}") ;;
        *) echo "install-deps.sh: unknown set '$set' (run, package, test, fuzz, bench)" >&2 && exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Duplicates between sets are harmless: apt-get installs each package once.
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
