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

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
) 9>"$prefix.lock"

# Folders of this machine are on drive Z: in every prefix.
path=""
IFS=: read -ra dirs <<<"$dll_dirs"
for d in "${dirs[@]}"; do
    path+="Z:${d//\//\\};"
done
export WINEPATH="$path${WINEPATH:-}"

exec wine "$@"
