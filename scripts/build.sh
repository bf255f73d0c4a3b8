#!/usr/bin/env bash
# Installs what is missing, then configures and builds Varnika into build/ (the program folder is build/program).
#   build.sh             the program; a new build folder gets the program alone (one made with its tests keeps them)
#   build.sh test        the program and its tests, with everything the tests need installed
#   build.sh test-build  the same build, installing only what compiling the tests needs (scripts/test.sh
#                        installs the tests' hosts beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
purpose=${1:-run}
case "$purpose" in
  run | test | test-build) ;;
  *) echo "usage: $0 [test|test-build]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh "$purpose"
testing=()
if [ "$purpose" != run ]; then
  testing=(-DBUILD_TESTING=ON)
elif [ ! -f build/CMakeCache.txt ]; then
  testing=(-DBUILD_TESTING=OFF)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}"
cmake --build build --parallel
