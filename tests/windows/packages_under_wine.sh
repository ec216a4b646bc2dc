#!/usr/bin/env bash
# The Windows packages as a user gets them, under wine in a prefix of their own:
#   packages_under_wine.sh WINDOWS_BUILD [SCREENSHOT_FOLDER]
# - the zip unpacked into a folder with a Cyrillic name runs its tools there (no DLL from
#   anywhere else) and its window programs open;
# - the installer installs silently (/S), the installed tool gives the known point, the Start-menu
#   entries are there; the uninstaller (/S) removes every file, folder, entry and registry key it
#   made, so that drive C: lists exactly what it listed before.
# With SCREENSHOT_FOLDER, each window program from the zip is shown on an 800×600 desktop
# (Xvfb, openbox) and the screen is saved there as gridwise-wine.png and datumer-wine.png.
# Prints one line per check and "N passed, M failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
shots=${2:-}
version=$(sed -n 's/^project(GridwiseDatumer VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$build/gridwise-datumer-$version-windows-x64.zip
setup=$build/gridwise-datumer-$version-setup.exe
export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export WINEPREFIX=$build/wine-packages
unset WINEPATH GW_WINE_DLL_PATH  # the packages must bring their own DLLs
work=$(mktemp -d)
passed=0
failed=0
display=""
cleanup() {
    [ -n "$display" ] && kill "$wm" "$xvfb" 2>/dev/null
    wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
check() {  # name, then a command that succeeds when the check holds
    local name=$1
    shift
    if "$@" >"$work/check.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name: $(head -c 400 "$work/check.log")"
    fi
}
# The known point of the README: SK42, Gauss-Krueger, three-term series.
known_point() {
    local out
    out=$(wine "$1" point 55 37 | tr -d '\r')
    echo "$out"
    grep -qx 'x: 6099167.2394' <<<"$out" && grep -qx 'y: 7372018.4912' <<<"$out"
}
drive_listing() {  # every entry of C: but wine's own temporary and cache folders
    (cd "$WINEPREFIX/drive_c" && find . | grep -viE '/(temp|cache|inetcache)(/|$)' | LC_ALL=C sort)
}

[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wineserver -w

portable="$work/Геодезия на флешке"
mkdir -p "$portable"
check "zip unpacks" unzip -q "$zip" -d "$portable"
tools="$portable/gridwise-datumer-$version-windows-x64"
check "portable tool in a Cyrillic folder" known_point "$tools/gridwise-cli.exe"
check "portable datumer-cli" bash -c "wine '$tools/datumer-cli.exe' point 55 37 0 | tr -d '\r' | grep -q '^B2 '"

# A window program opens when its first window (the start-up message) appears on the desktop.
show_program() {  # exe, picture name
    local exe=$1 picture=$2
    wine "$exe" >/dev/null 2>&1 &
    local pid=$! waited=0
    until xdotool search --onlyvisible --name . >/dev/null 2>&1 || [ $waited -ge 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep 3
    local shown=1
    xdotool search --onlyvisible --name . >/dev/null 2>&1 || shown=0
    # The start-up message confirmed, the set-up screen is what the user sees.
    xdotool key Return
    sleep 3
    [ -n "$shots" ] && import -window root "$shots/$picture"
    kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$shown" = 1 ]
}
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    display=:$((50 + RANDOM % 40))
    printf '<openbox_config xmlns="http://openbox.org/3.4/rc"><margins><bottom>40</bottom></margins></openbox_config>\n' >"$work/rc.xml"
    Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
    xvfb=$!
    sleep 1
    DISPLAY=$display openbox --config-file "$work/rc.xml" &
    wm=$!
    sleep 1
    [ -n "$shots" ] && mkdir -p "$shots"
    export DISPLAY=$display
    check "gridwise.exe opens" show_program "$tools/gridwise.exe" gridwise-wine.png
    check "datumer.exe opens" show_program "$tools/datumer.exe" datumer-wine.png
    unset DISPLAY
else
    echo "skip window programs (Xvfb or xdotool missing)"
fi

before=$(drive_listing)
installed="$WINEPREFIX/drive_c/Program Files/Gridwise Datumer"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Gridwise и Datumer"
check "installer /S" bash -c "wine '$setup' /S && wineserver -w"
check "installed tool" known_point "$installed/gridwise-cli.exe"
check "installed window programs" test -f "$installed/gridwise.exe" -a -f "$installed/datumer.exe" \
    -a -f "$installed/platforms/qwindows.dll" -a -f "$installed/translations/qtbase_ru.qm"
check "Start-menu entries" test -f "$menu/Gridwise — плоские координаты.lnk" \
    -a -f "$menu/Datumer — пересчёт между системами.lnk"
check "uninstall key" wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\GridwiseDatumer' /v DisplayVersion
check "uninstaller /S" bash -c "wine '$installed/uninstall.exe' /S && wineserver -w"
check "nothing left behind" diff <(echo "$before") <(drive_listing)
check "uninstall key removed" bash -c "! wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\GridwiseDatumer' >/dev/null 2>&1"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
