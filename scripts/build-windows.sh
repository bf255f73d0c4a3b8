#!/usr/bin/env bash
# Installs what is missing, cross-builds for 64-bit Windows into build-windows/ what of the tree builds there so
# far (the core with its Windows bodies, the store, the forms and their tests), makes the zip for users once there
# is a program to put in it, runs the tests under Wine, and prints the zip's path last.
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
# The zip for users, once the build has a program to put in it.
zip=""
if [ -f "$build/program/varnika.scr" ]; then
  zip=$(bash scripts/package-windows.sh "$build" | tail -n 1)
fi
status=0
ctest --test-dir "$build" --output-on-failure --timeout 600 "$@" || status=$?
[ -n "$zip" ] && echo "$zip"
exit "$status"
