#!/usr/bin/env bash
# Lists a built kit folder: what an installer of the kit installs, and all its uninstaller may
# remove. One entry a line, relative to the folder, with / between names; folders end in / (an
# empty one, like Film/, is installed too); in byte order, so a parent comes before its content.
# Usage: kit-files.sh <kit-dir> >kit-files.txt
set -euo pipefail
kit=$1
[ -d "$kit" ] || { echo "kit-files.sh: no folder $kit" >&2 && exit 2; }

# A link or a device could not be installed as listed: better no list than a wrong one.
other=$(find "$kit" -mindepth 1 ! -type d ! -type f)
[ -z "$other" ] || { echo "kit-files.sh: neither a file nor a folder: $other" >&2 && exit 2; }

find "$kit" -mindepth 1 \( -type d -printf '%P/\n' \) -o \( -type f -printf '%P\n' \) |
    LC_ALL=C sort
