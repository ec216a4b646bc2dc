#!/usr/bin/env bash
# Cross-builds the four programs for 64-bit Windows with Debian's mingw-w64 against Qt 6.4.2 for
# Windows, runs the tests under wine and makes the portable zip and the NSIS installer:
#   bash scripts/build-windows.sh [CMAKE_ARGUMENT...]
# Qt comes from GW_QT_WINDOWS (an unpacked SDK) or from the archive in ../shared/toolchains/.
# Results: build-windows/gridwise-datumer-VERSION-windows-x64.zip and
# build-windows/gridwise-datumer-VERSION-setup.exe. GW_WINDOWS_TESTS=0 leaves out the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-windows
sdk_archive=$root/../shared/toolchains/qt-6.4.2-mingw64.tar.xz

# The cross compiler, wine to run what it builds, NSIS, icotool; Debian's own Qt for the host
# tools (moc, rcc, uic) and its Russian translation; GoogleTest's sources; the Linux tools to
# compare the Windows tools with.
bash "$root/scripts/install-deps.sh" --no-ui g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    wine wine64 nsis icoutils qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest \
    zip unzip xvfb xauth xdotool openbox imagemagick e2fsprogs dpkg-dev
# The XML library of the GPX reader, compiled from Debian's source package for Windows.
bash "$root/scripts/debian-source.sh" pugixml "$root/build-windows-sdk"

qt=${GW_QT_WINDOWS:-}
if [ -z "$qt" ]; then
    qt=$root/build-windows-sdk/qt-6.4.2-mingw64
    if [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
        if [ ! -f "$sdk_archive" ]; then
            echo "Нет Qt для Windows: задайте GW_QT_WINDOWS (распакованный Qt 6.4.2 для mingw-w64)" >&2
            echo "или положите qt-6.4.2-mingw64.tar.xz в ../shared/toolchains/ (его собирает" >&2
            echo "build-qt-mingw64.sh оттуда же из исходного пакета Debian qt6-base)." >&2
            exit 1
        fi
        mkdir -p "$root/build-windows-sdk"
        tar -C "$root/build-windows-sdk" -xJf "$sdk_archive"
    fi
fi
qt=$(cd "$qt" && pwd)

runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
threads=/usr/x86_64-w64-mingw32/lib
export GW_WINE_DLL_PATH=$qt/bin:$runtime:$threads
export GW_WINEPREFIX=$build/wine
export WINEPREFIX=$GW_WINEPREFIX
export CCACHE_BASEDIR=$root
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== Windows build (Qt: $qt)"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DGW_PUGIXML_SOURCE_DIR="$root/build-windows-sdk/pugixml" \
    "${launcher[@]}" "$@" >/dev/null
# The first start of wine makes its prefix; the test discovery of the build needs it.
[ -f "$WINEPREFIX/system.reg" ] || WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
cmake --build "$build" -j "$(nproc)"

if [ "${GW_WINDOWS_TESTS:-1}" != 0 ]; then
    echo "== Windows tests under wine"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    echo "== Windows tools beside the Linux tools"
    linux=$root/build-cli
    cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DGW_BUILD_UI=OFF -DGW_BUILD_TESTS=OFF \
        "${launcher[@]}" >/dev/null
    cmake --build "$linux" -j "$(nproc)" --target gridwise-cli datumer-cli
    bash "$root/tests/windows/tools_under_wine.sh" "$linux" "$build"
    bash "$root/tests/windows/same_digests.sh" "$linux" "$build"
fi

echo "== Windows packages"
bash "$root/packaging/windows/make-packages.sh" "$build" "$qt"
if [ "${GW_WINDOWS_TESTS:-1}" != 0 ]; then
    bash "$root/tests/windows/packages_under_wine.sh" "$build"
fi
