#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's, then the Windows build's under Wine.
# Both run whatever the first gives, so that one failure does not hide the other's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
linux=0
ctest --test-dir build --output-on-failure --timeout 600 || linux=$?
windows=0
bash scripts/build-windows.sh || windows=$?
if [ $linux -ne 0 ] || [ $windows -ne 0 ]; then
  echo "tests failed: Linux build $linux, Windows build $windows" >&2
  exit 1
fi
