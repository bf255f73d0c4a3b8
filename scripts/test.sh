#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's, then the Windows build's under Wine,
# whose screenshot of the table is compared with the Linux build's painting. Both run whatever the first gives, so
# that one failure does not hide the other's.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything both builds and their tests need, in one go: a fresh machine fetches it all at once.
bash scripts/install-deps.sh test windows
bash scripts/build.sh test

# The Windows cross build runs beside the Linux tests, below them in priority: the tests spend most of their time
# waiting on programs that play in real time, and they hold under a busy machine.
mkdir -p build-windows
nice -n 10 bash scripts/build-windows.sh --no-tests >build-windows/build.log 2>&1 &
windows_build=$!
linux=0
ctest --test-dir build --output-on-failure --timeout 600 || linux=$?
windows=0
if wait "$windows_build"; then
  bash scripts/build-windows.sh || windows=$?
else
  windows=$?
  cat build-windows/build.log
fi
if [ $linux -ne 0 ] || [ $windows -ne 0 ]; then
  echo "tests failed: Linux build $linux, Windows build $windows" >&2
  exit 1
fi
