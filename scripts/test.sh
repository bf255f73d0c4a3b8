#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's, then the Windows build's under Wine,
# whose screenshot of the table is compared with the Linux build's painting. Both run whatever the first gives, so
# that one failure does not hide the other's.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the Linux build compiles against comes first; the rest goes on beside that build.
bash scripts/install-deps.sh test-build

# Beside the Linux build and tests: the packages of the tests' hosts and of the Windows side, then the cross build.
# The tests spend most of their time waiting on programs that play in real time, and they hold on a busy machine.
# The cross build keeps the ordinary priority: below busy neighbours it would hardly move. Its output is shown if
# it fails.
mkdir -p build-windows
hosts_installed=build-windows/hosts-installed
rm -f "$hosts_installed"
(
  status=0
  bash scripts/install-deps.sh test-hosts windows || status=$?
  echo "$status" >"$hosts_installed"
  [ "$status" = 0 ] && bash scripts/build-windows.sh --no-tests
) >build-windows/build.log 2>&1 &
windows_build=$!
trap 'kill "$windows_build" 2>/dev/null || true' EXIT

linux=0
if bash scripts/build.sh test-build; then
  # The Linux tests need their hosts installed.
  while [ ! -s "$hosts_installed" ] && kill -0 "$windows_build" 2>/dev/null; do sleep 1; done
  if [ "$(cat "$hosts_installed" 2>/dev/null)" = 0 ]; then
    ctest --test-dir build --output-on-failure --timeout 600 || linux=$?
  else
    linux=1
  fi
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
