#!/usr/bin/env bash
# Makes the setup that installs Varnika on Windows, varnika-<version>-setup.exe, with NSIS's makensis from
# packaging/windows/varnika.nsi and the cross build's program folder laid out as the zip has it. Prints the
# setup's absolute path as its last line.
# Usage: bash scripts/package-windows-setup.sh [BUILD]   (build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=windows-program-folder.sh
source scripts/windows-program-folder.sh
build=$(cd "${1:-build-windows}" && pwd)

version=$(windows_build_version "$build")
setup=$build/varnika-$version-setup.exe
# A version resource has four numbers; the project's has two or three.
quad=$version
while [ "$(tr -cd . <<<"$quad" | wc -c)" -lt 3 ]; do quad=$quad.0; done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
stage_windows_program_folder "$build" "$stage/Varnika"
# The licence page shows a text file as Windows reads one, with CR LF.
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_QUAD="$quad" -DPROGRAM="$stage/Varnika" \
  -DLICENSE="$stage/LICENSE.txt" -DICON="$build/start/windows/varnika.ico" -DOUTFILE="$setup" \
  packaging/windows/varnika.nsi >&2
echo "$setup"
