#!/usr/bin/env bash
# Installs what is missing, cross-builds for 64-bit Windows into build-windows/ (the screensaver varnika.scr with its
# program folder in build-windows/program, and the tests), readies Wine's prefix, makes the zip and the setup for
# users, runs the tests under Wine, and prints the zip's and the setup's paths last. Its arguments go to ctest; with
# --no-tests first, it stops before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=1
if [ "${1:-}" = --no-tests ]; then
  run_tests=0
  shift
fi
bash scripts/install-deps.sh windows

build=build-windows
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEPREFIX="$PWD/$build/wine"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER"}
cmake --build "$build" --parallel

# Wine makes its prefix once; every later run finds it in the build folder.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init
  "$(dirname "$wine")/wineserver64" --wait
fi
# The prefix's settings for the tests, written again whenever they change:
# - Wine has none of the four faces the forms name: each is shown in the Debian face that the Linux build draws it
#   in (platform/qt/fonts.cpp), which carries the Cyrillic letters too;
# - the tests' virtual displays have no window manager, and Wine, letting one manage a full-screen window, would
#   wait two seconds for it to confirm each hide that never comes (a key would end the screensaver 2 s late).
settings_reg="$build/wine-settings.reg"
printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"Comic Sans MS"="Andika Compact"' '"Times New Roman"="Liberation Serif"' '"Tahoma"="PT Sans"' \
  '"MS Sans Serif"="Liberation Sans"' '' '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' \
  >"$settings_reg.next"
if cmp -s "$settings_reg.next" "$settings_reg"; then
  rm "$settings_reg.next"
else
  # The file by its name on Wine's drive Z:, which is the root of this system.
  "$wine" regedit /S "Z:$(realpath "$settings_reg.next" | tr / '\\')"
  "$(dirname "$wine")/wineserver64" --wait
  mv "$settings_reg.next" "$settings_reg"
fi
# The zip and the setup for users, once the build has a program to put in them.
zip=""
setup=""
if [ -f "$build/program/varnika.scr" ]; then
  zip=$(bash scripts/package-windows.sh "$build" | tail -n 1)
  setup=$(bash scripts/package-windows-setup.sh "$build" | tail -n 1)
fi
# No Wine server is kept up across the tests: Wine's desktop process stays on the display of the program that
# started it, and a test's display ends with the test, so a server kept for the next one would show its windows
# nowhere. Each test program starts its own; the black-box tests keep one for their own length.
status=0
[ $run_tests = 0 ] || ctest --test-dir "$build" --output-on-failure --timeout 600 "$@" || status=$?
[ -n "$zip" ] && echo "$zip" && echo "$setup"
exit "$status"
