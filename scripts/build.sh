#!/usr/bin/env bash
# Installs what is missing, then configures and builds Varnika into build/ (the program folder is build/program).
# With "test" it installs what the tests need too and builds them; without, a new build folder gets the program
# alone (one configured with its tests keeps them).
set -euo pipefail
cd "$(dirname "$0")/.."
purpose=${1:-run}
case "$purpose" in
  run | test) ;;
  *) echo "usage: $0 [test]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh "$purpose"
testing=()
if [ "$purpose" = test ]; then
  testing=(-DBUILD_TESTING=ON)
elif [ ! -f build/CMakeCache.txt ]; then
  testing=(-DBUILD_TESTING=OFF)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}"
cmake --build build --parallel
