#!/usr/bin/env bash
# Runs a Windows program under Wine, as ctest's cross-compiling emulator and the smoke runs do.
# Usage: wine-run.sh <wine-prefix> <dll-dir>[:<dll-dir>...] <program.exe> [arguments...]
# The prefix is made on first use (once, under a lock, so parallel tests wait for it). The
# DLL folders go on the program's PATH, where Windows looks for DLLs after its own folder.
set -euo pipefail
prefix=$1
dll_dirs=$2
shift 2

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: nothing here uses .NET or the HTML engine.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

# Windows' own typefaces as Wine stands in for them: Qt shows "Courier" as Courier New on Windows,
# which Wine does not have; Liberation's fonts have the same metrics.
replace_font() {
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$1" /t REG_SZ /d "$2" /f
}
make_prefix() {
    wineboot --init &&
        # A crash ends the program at once instead of waiting in Wine's crash dialog.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
        replace_font "Courier New" "Liberation Mono" &&
        replace_font "Arial" "Liberation Sans" &&
        replace_font "Times New Roman" "Liberation Serif" &&
        wineserver --wait
}

# A prefix counts as made once every step above succeeded: one that failed half way is made
# again by the next caller, and the failure is shown, not only the program's own exit code.
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/kamt-made" ]; then
        if ! make_prefix >"$prefix.log" 2>&1; then
            echo "wine-run.sh: making the Wine prefix $prefix failed:" >&2
            cat "$prefix.log" >&2
            exit 1
        fi
        touch "$prefix/kamt-made"
    fi
) 9>"$prefix.lock"

# Wine keeps the QT_ variables of this machine from its programs (they would be this desktop's
# settings) and hands on WINEQT_... as QT_...: the tests' QT_QPA_PLATFORM, QT_SCALE_FACTOR and
# QT_FONT_DPI reach the program that way.
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)

# Folders of this machine are on drive Z: in every prefix.
path=""
IFS=: read -ra dirs <<<"$dll_dirs"
for d in "${dirs[@]}"; do
    path+="Z:${d//\//\\};"
done
export WINEPATH="$path${WINEPATH:-}"

exec wine "$@"
