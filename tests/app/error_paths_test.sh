#!/usr/bin/env bash
# The unhappy paths of the real program on a virtual X display: every error box seen above the program's windows
# and answered with Return, after which a key ends the screensaver; at the fastest pace the first key ends it.
# Usage: error_paths_test.sh path/to/varnika (beside it the setting and Models folders of the build)
set -u
built=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
# shellcheck source=../support/error_paths.sh
source "$(dirname "$0")/../support/error_paths.sh"

work=$(mktemp -d /tmp/varnika-error-paths-XXXXXX)
chmod 700 "$work"
export HOME=$work
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number

windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
titled() { [ "$(xdotool getwindowname "$2" 2>/dev/null)" = "$1" ]; }

fresh_program() {
  folder=$work/$1
  rm -rf "$folder"
  cp -r "$(dirname "$built")" "$folder"
  settings=$folder/setting/mfz.dat
}

start_program() {
  "$folder/varnika" "$@" 2>"$work/err.log" &
  pid=$!
  pids+=("$pid")
}

run_error_paths

echo "$failures failures"
[ "$failures" = 0 ]
