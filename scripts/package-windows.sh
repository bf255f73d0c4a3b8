#!/usr/bin/env bash
# Makes the zip that Windows users download from the cross build's program folder: one folder,
# varnika-<version>, holding varnika.scr (stripped of its debugging symbols), setting\ and Models\. Prints the
# zip's absolute path as its last line.
# Usage: bash scripts/package-windows.sh [BUILD]   (build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-windows}" && pwd)
program=$build/program

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-windows.sh: no project version in $build/CMakeCache.txt" >&2; exit 1; }
name=varnika-$version
zip=$build/$name-windows-x64.zip

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/setting" "$stage/$name/Models"
x86_64-w64-mingw32-strip -o "$stage/$name/varnika.scr" "$program/varnika.scr"
cp "$program/setting/Help.rtf" "$program/setting/number.txt" "$stage/$name/setting/"
cp "$program/Models/01.wav" "$program/Models/02.wav" "$stage/$name/Models/"
# The statistics in the build's folder are whoever ran it last; a user starts from the sources' file.
cp data/setting/mfz.dat "$stage/$name/setting/"

rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" "$name")
echo "$zip"
