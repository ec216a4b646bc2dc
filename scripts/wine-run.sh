#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine:
#   wine-run.sh [--dll-path FOLDER:FOLDER...] [--prefix WINEPREFIX] PROGRAM.exe [ARGUMENT...]
# The CMake emulator of the Windows build (tests, test discovery; cmake/WineEmulator.cmake gives
# both options) and the scripts' runs use it. The Qt and compiler DLLs are found through WINEPATH
# from the --dll-path folders (or GW_WINE_DLL_PATH).
set -euo pipefail
while [ $# -gt 0 ]; do
    case "$1" in
        --dll-path) GW_WINE_DLL_PATH=$2; shift 2 ;;
        --prefix) WINEPREFIX=$2; shift 2 ;;
        *) break ;;
    esac
done
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${GW_WINEPREFIX:-$HOME/.wine-gridwise}}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -n "${GW_WINE_DLL_PATH:-}" ]; then
    winepath=""
    IFS=: read -r -a folders <<<"$GW_WINE_DLL_PATH"
    for folder in "${folders[@]}"; do winepath+="Z:${folder//\//\\};"; done
    export WINEPATH="$winepath${WINEPATH:-}"
fi
exec wine "$@"
