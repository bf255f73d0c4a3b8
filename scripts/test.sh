#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's, then the Windows build's under Wine,
# whose screenshot of the table is compared with the Linux build's painting.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
ctest --test-dir build --output-on-failure --timeout 600 || status=$?
bash scripts/build-windows.sh || status=$?
exit "$status"
