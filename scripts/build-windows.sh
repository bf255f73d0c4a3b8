#!/usr/bin/env bash
# Installs what is missing, cross-builds for 64-bit Windows into build-windows/ (the screensaver varnika.scr with its
# program folder in build-windows/program, and the tests), readies Wine's prefix and runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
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
# Wine has none of the four faces the forms name: each is shown in the Debian face that the Linux build draws it
# in (platform/qt/fonts.cpp), which carries the Cyrillic letters too. Written again whenever the table changes.
fonts_reg="$build/wine-fonts.reg"
printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"Comic Sans MS"="Andika Compact"' '"Times New Roman"="Liberation Serif"' '"Tahoma"="PT Sans"' \
  '"MS Sans Serif"="Liberation Sans"' >"$fonts_reg.next"
if cmp -s "$fonts_reg.next" "$fonts_reg"; then
  rm "$fonts_reg.next"
else
  # The file by its name on Wine's drive Z:, which is the root of this system.
  "$wine" regedit /S "Z:$(realpath "$fonts_reg.next" | tr / '\\')"
  "$(dirname "$wine")/wineserver64" --wait
  mv "$fonts_reg.next" "$fonts_reg"
fi
ctest --test-dir "$build" --output-on-failure --timeout 600 "$@"
