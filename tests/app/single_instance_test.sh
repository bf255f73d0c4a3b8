#!/usr/bin/env bash
# Two screensavers never count into one statistics file at once, whatever their environments say: started
# from two folders with HOME=., or with a home whose cache folder is a file, the second start ends at once
# with exit code 0 and the first plays on.
# Usage: single_instance_test.sh path/to/varnika (beside it the setting folder of the build)
set -u
built=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

work=$(mktemp -d /tmp/varnika-single-instance-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/home" "$work/a" "$work/b"
export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

# The program installed where its user may not write, as a package installs it: each user plays from a copy
# of their own in the data folder.
mkdir -p "$work/program/setting" "$work/program/Models"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")/setting/mfz.dat" "$work/program/setting/"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$work/program/setting"
else
  chmod 555 "$work/program/setting"
fi
varnika=$work/program/varnika

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number

# Starts the screensaver from folder $1 with the environment that follows; the first must run and the second
# end at once with 0.
pair() {
  local what=$1 first second
  shift
  (cd "$work/a" && exec env "$@" "$varnika" /s) 2>"$work/first.err" &
  first=$!
  pids+=($first)
  for ((i = 0; i < 100; i++)); do
    [ -n "$(xdotool search --onlyvisible --pid "$first" 2>/dev/null)" ] && break
    sleep 0.05
  done
  (cd "$work/b" && exec env "$@" "$varnika" /s) 2>"$work/second.err" &
  second=$!
  pids+=($second)
  wait_exit $second 20
  [ "$rc" = 0 ] && pass "$what: the second start ended with 0" || fail "$what: the second start gave '$rc'"
  kill -0 $first 2>/dev/null && pass "$what: the first plays on" || fail "$what: the first ended"
  kill -TERM $first; wait_exit $first 10
  [ "$rc" = 0 ] && pass "$what: the first ended on SIGTERM" || fail "$what: the first ended with '$rc'"
  if [ -s "$work/first.err" ] || [ -s "$work/second.err" ]; then
    fail "$what: standard error said:"; cat "$work/first.err" "$work/second.err"
  fi
}

pair "HOME=. from two folders" HOME=. XDG_DATA_HOME="$work/data"
[ -f "$work/data/varnika/setting/mfz.dat" ] && pass "the statistics are the user's own copy" \
  || fail "no copy of the user's at $work/data/varnika/setting/mfz.dat"
[ ! -e "$work/a/.cache" ] && [ ! -e "$work/b/.cache" ] && pass "nothing was left in the folders started from" \
  || fail "a lock was left in a folder started from"

touch "$work/home/.cache"
pair "a home whose cache folder is a file" HOME="$work/home" XDG_DATA_HOME=

echo "$failures failures"
[ "$failures" = 0 ]
