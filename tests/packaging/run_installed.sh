#!/usr/bin/env bash
# Runs an installed screensaver as the user who runs this script, long enough for two games at the fastest pace,
# and checks the user's own settings file: made private, it counts those games on top of those it counted before.
# The home is a new one of the run's own; or HOME, given, whose settings file the caller may have laid beforehand
# (the folders to it private) and finds there after the run.
# Usage: run_installed.sh PREFIX/bin/varnika [HOME]
set -u
varnika=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/varnika-installed-run-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
if [ $# -ge 2 ]; then
  export HOME=$2
else
  export HOME=$work/home
  mkdir -m 700 "$HOME"
fi
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset XDG_DATA_HOME QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
own=$HOME/.local/share/varnika/setting/mfz.dat
counted_before=0
[ -f "$own" ] && counted_before=$(head -n 1 "$own" | tr -d '\r')

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 -u "$displayfd" number || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$number

"$varnika" /s >"$work/out.log" 2>"$work/err.log" &
saver=$!
pids+=($saver)
# A line on standard output for every finished game; its save is done before the program takes a signal.
for ((i = 0; i < 300; i++)); do
  [ "$(grep -c '^Тираж' "$work/out.log")" -ge 2 ] && break
  kill -0 "$saver" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$saver" 2>/dev/null
wait "$saver"
rc=$?
games=$(grep -c '^Тираж' "$work/out.log")
[ "$rc" = 0 ] && pass "the screensaver ended on SIGTERM" || fail "the screensaver ended with $rc"
[ "$games" -ge 2 ] && pass "$games games played" || fail "$games games played in 30 s"

if [ -f "$own" ]; then
  counted=$(head -n 1 "$own" | tr -d '\r')
  [ "$counted" = $((counted_before + games)) ] && pass "the user's file counts $counted games, $games this run" \
    || fail "the user's file counts $counted games after $games on top of $counted_before"
  for folder in "$HOME/.local" "$HOME/.local/share" "$HOME/.local/share/varnika" "$(dirname "$own")"; do
    mode=$(stat -c %a "$folder")
    [ "$mode" = 700 ] && pass "$folder is private" || fail "$folder has mode $mode"
  done
else
  fail "no settings file of the user's at $own"
fi
if [ -s "$work/err.log" ]; then
  fail "standard error:"; cat "$work/err.log"
fi
exit $((failures > 0))
