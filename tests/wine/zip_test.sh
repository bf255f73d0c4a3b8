#!/usr/bin/env bash
# The zip for Windows users: scripts/package-windows.sh makes it from the build, it holds one folder with the
# program and its files and nothing else, and varnika.scr unzipped anywhere runs from there.
# Usage: zip_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
wine_setup "$1"

zip=$(bash "$(dirname "$0")/../../scripts/package-windows.sh" "$1" | tail -n 1)
[ -f "$zip" ] && pass "package-windows.sh made $(basename "$zip")" || { fail "no zip: '$zip'"; finish; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
[ "$(basename "$zip")" = "varnika-$version-windows-x64.zip" ] && pass "the zip is named for version $version" \
  || fail "the zip is named $(basename "$zip")"

top=varnika-$version
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
wanted="$top/Models/01.wav $top/Models/02.wav $top/setting/Help.rtf $top/setting/mfz.dat $top/setting/number.txt $top/varnika.scr "
[ "$listed" = "$wanted" ] && pass "the zip holds the program folder and nothing else" || fail "the zip holds: $listed"

# Unzipped into a folder whose name has a space and Cyrillic letters, as a user's Downloads may.
mkdir -p "$work/Загрузки пользователя"
unzip -q "$zip" -d "$work/Загрузки пользователя"
program="$work/Загрузки пользователя/$top/varnika.scr"
cmp -s "$(dirname "$program")/setting/mfz.dat" "$(dirname "$0")/../../data/setting/mfz.dat" \
  && pass "the statistics file is the sources' own" || fail "the statistics file differs from data/setting/mfz.dat"
run_scr 10 /p 1234
[ "$rc" = 0 ] && pass "the unzipped varnika.scr /p 1234 ends with exit code 0" || fail "the unzipped varnika.scr /p 1234: $rc"

finish
