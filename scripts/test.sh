#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's, then the Windows build's under Wine,
# whose screenshot of the table is compared with the Linux build's painting. Both run whatever the first gives, so
# that one failure does not hide the other's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

# The Windows side (its packages, then the cross build) goes on beside the Linux build and tests, below them in
# priority: the tests spend most of their time waiting on programs that play in real time, and they hold on a
# busy machine. Its output is shown if it fails.
mkdir -p build-windows
(bash scripts/install-deps.sh windows && nice -n 10 bash scripts/build-windows.sh --no-tests) \
  >build-windows/build.log 2>&1 &
windows_build=$!
trap 'kill "$windows_build" 2>/dev/null || true' EXIT

linux=0
if bash scripts/build.sh test; then
  ctest --test-dir build --output-on-failure --timeout 600 || linux=$?
else
  linux=$?
fi
windows=0
if wait "$windows_build"; then
  bash scripts/build-windows.sh || windows=$?
else
  windows=$?
  cat build-windows/build.log
fi
trap - EXIT
if [ $linux -ne 0 ] || [ $windows -ne 0 ]; then
  echo "tests failed: Linux build $linux, Windows build $windows" >&2
  exit 1
fi
