#!/usr/bin/env bash
# Makes the Windows installer from a kit folder (scripts/build-windows.sh; the installer test's
# stand-in kit). Writes into <out-dir>:
#   kit-files.txt          the kit folder's list (packaging/kit-files.sh): what is installed,
#                          and all the uninstaller may remove; the installer test checks by it
#   kit-files.nsh          the same list for kamt.nsi: one line per folder and per file
#   KAMT-<version>-setup.exe
# and prints the installer's path last.
# Usage: make-installer.sh <kit-dir> <version> <out-dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kit=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
mkdir -p "$out"

list=$out/kit-files.txt
bash "$here/../kit-files.sh" "$kit" >"$list"

# Each entry becomes a macro call; kamt.nsi decides what a call does when installing and when
# uninstalling. NSIS reads $ and ` in a string as its own, and no Windows name holds a ".
if bad=$(grep -n '[$`"\\]' "$list"); then
    echo "make-installer.sh: a name NSIS cannot take as it is: $bad" >&2
    exit 2
fi
# ${DO} is the macro parameter of NSIS, not a shell variable.
# shellcheck disable=SC2016
to_nsis() { sed 's|/$||; s|/|\\|g; s|.*|    !insertmacro ${DO} "&"|'; }
{
    echo "; The kit folder's entries, made by make-installer.sh from $list."
    echo "!macro KIT_FOLDERS DO"
    grep '/$' "$list" | to_nsis
    echo "!macroend"
    echo "; Each folder after what it holds: a folder is removed only when empty."
    echo "!macro KIT_FOLDERS_CONTENT_FIRST DO"
    grep '/$' "$list" | LC_ALL=C sort -r | to_nsis
    echo "!macroend"
    echo "!macro KIT_FILES DO"
    grep -v '/$' "$list" | to_nsis
    echo "!macroend"
} >"$out/kit-files.nsh"

setup=$out/KAMT-$version-setup.exe
makensis -V2 -NOCD \
    -DVERSION="$version" \
    -DKIT_DIR="$kit" \
    -DKIT_FILES="$out/kit-files.nsh" \
    -DOUT_FILE="$setup" \
    "$here/kamt.nsi" >&2
echo "$setup"
