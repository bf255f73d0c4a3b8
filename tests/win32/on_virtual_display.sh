#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1024 x 768), which ends with it: Wine draws its windows there.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number
"$@"
