#!/usr/bin/env bash
# Unpacks the source of a Debian package into a folder, from the same archives as the machine's
# binary packages (a deb-src entry is added once when there is none):
#   debian-source.sh PACKAGE FOLDER      (FOLDER/PACKAGE holds the unpacked source)
# The Windows cross build takes the sources of the libraries it links this way.
set -euo pipefail
package=$1
folder=$2
[ -d "$folder/$package" ] && exit 0
if ! grep -rqsE '^(Types: deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" && echo
    done >/etc/apt/sources.list.d/gridwise-src.sources
    [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/gridwise-src.list
    apt-get update -qq
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only "$package" >/dev/null 2>&1 && dpkg-source -x ./*.dsc unpacked >/dev/null)
mkdir -p "$folder"
mv "$work/unpacked" "$folder/$package"
