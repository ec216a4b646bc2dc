#!/usr/bin/env bash
# Makes the Windows packages from a cross build: the portable folder as
# gridwise-datumer-VERSION-windows-x64.zip and the NSIS installer gridwise-datumer-VERSION-setup.exe,
# both in the build folder:   make-packages.sh WINDOWS_BUILD QT_SDK
# The version is the project's own (project() in CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
qt=$(cd "$2" && pwd)
version=$(sed -n 's/^project(GridwiseDatumer VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
name=gridwise-datumer-$version-windows-x64
stage=$build/package/$name
lists=$build/package/lists
rm -rf "$build/package"
mkdir -p "$stage"/{platforms,styles,translations,licenses} "$lists"

# Text for Notepad: CR LF.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

for program in gridwise/ui/gridwise datumer/ui/datumer gridwise/cli/gridwise-cli datumer/cli/datumer-cli; do
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$program").exe" "$build/src/$program.exe"
done
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6.dll,libgcc_s_seh-1.dll} "$stage/"
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
# Qt finds its plugins and translations beside the programs, wherever the folder is.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
sed "s/@VERSION@/$version/" "$here/README-ru.txt" >"$build/package/README.txt"
crlf "$build/package/README.txt" "$stage/README.txt"
crlf "$root/LICENSE" "$stage/LICENSE.txt"
crlf /usr/share/common-licenses/LGPL-3 "$stage/licenses/LGPL-3.txt"
crlf /usr/share/common-licenses/GPL-3 "$stage/licenses/GPL-3.txt"
crlf /usr/share/doc/libqt6core6/copyright "$stage/licenses/qt-copyright.txt"
crlf "$here/qt-source.txt" "$stage/licenses/qt-source.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-mingw-w64-copyright.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-copyright.txt"
build_qt=$root/../shared/toolchains/build-qt-mingw64.sh
[ -f "$build_qt" ] && crlf "$build_qt" "$stage/licenses/build-qt-mingw64.sh"

rm -f "$build/$name.zip"
(cd "$build/package" && TZ=UTC zip -qrX "$build/$name.zip" "$name")

# What the installer puts down, folder by folder, and the same files for the uninstaller.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$lists/files.txt"
: >"$lists/files.nsh"
: >"$lists/unfiles.nsh"
current=none
while read -r file; do
    dir=$(dirname "$file")
    winfile=${file//\//\\}
    if [ "$dir" != "$current" ]; then
        if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\""; fi >>"$lists/files.nsh"
        current=$dir
    fi
    echo "File \"$stage/$file\"" >>"$lists/files.nsh"
    echo "Delete \"\$INSTDIR\\$winfile\"" >>"$lists/unfiles.nsh"
done <"$lists/files.txt"
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\"" >>"$lists/unfiles.nsh"
done
# The installer leaves its working folder where it was.
echo 'SetOutPath "$INSTDIR"' >>"$lists/files.nsh"

makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" \
    -DICON="$build/src/gridwise/ui/gridwise.ico" -DOUTFILE="$build/gridwise-datumer-$version-setup.exe" \
    "$here/installer.nsi"
echo "$build/$name.zip"
echo "$build/gridwise-datumer-$version-setup.exe"
