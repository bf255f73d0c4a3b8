#!/usr/bin/env bash
# Makes the zip that Windows users download from the cross build's program folder: one folder,
# varnika-<version>, holding varnika.scr (stripped of its debugging symbols), setting\ and Models\. Prints the
# zip's absolute path as its last line.
# Usage: bash scripts/package-windows.sh [BUILD]   (build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-program-folder.sh
source scripts/windows-program-folder.sh
build=$(cd "${1:-build-windows}" && pwd)

version=$(windows_build_version "$build")
name=varnika-$version
zip=$build/$name-windows-x64.zip

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
stage_windows_program_folder "$build" "$stage/$name"

rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" "$name")
echo "$zip"
