#!/usr/bin/env bash
# varnika.scr heard under Wine: the screensaver plays on a virtual display with its sound going to a sound
# server's null sink, whose monitor is recorded. At pace 500 every drawn barrel is one sound at the pace; with
# the sound off nothing is heard; on a machine without a sound device the games go on silently, with no error box.
# Usage: program_heard_test.sh WINE path/to/varnika.scr path/to/heard (beside varnika.scr its setting and
# Models folders)
set -u
wine=$1
built=$2
heard=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
source "$(dirname "$0")/../support/sound_server.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
for tool in Xvfb parec; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh windows installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/varnika-scr-heard-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
start_sound_server "$work/pulse" scr || exit 1
# The players open a stream at every sound.
keep_sink_awake scr || exit 1

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number
# A Wine server that the test before left lingering keeps its desktop on that test's display, which has ended:
# a program started on it now would show its windows nowhere. This test's programs start a Wine of their own.
"$(dirname "$wine")/wineserver64" -k 2>/dev/null
"$(dirname "$wine")/wineserver64" -w 2>/dev/null

# One run, one after the other (the program runs once per Wine prefix): a copy of the program folder with the
# pace and the sound switch given, watched for the seconds given while its sink is recorded, then ended with a
# key. Leaves the recording in $work/NAME.raw. A run named "nodevice" finds no sound server and records nothing.
run() {
  local name=$1 pace=$2 sound=$3 seconds=$4 program recorder= server=$PULSE_SERVER
  mkdir -p "$work/$name"
  cp -r "$built" "$(dirname "$built")/setting" "$(dirname "$built")/Models" "$work/$name/"
  printf '0\r\n0\r\n0\r\n%s\r\n%s\r\n\xf0\xf3\xe1\r\n10\r\n' "$pace" "$sound" >"$work/$name/setting/mfz.dat"
  if [ "$name" = nodevice ]; then
    server=unix:$work/nowhere
  else
    parec --device=scr.monitor --format=s16le --rate=44100 --channels=1 --raw >"$work/$name.raw" &
    recorder=$!
    pids+=($recorder)
  fi
  PULSE_SERVER=$server "$wine" "$work/$name/varnika.scr" /s >"$work/$name/out.log" 2>"$work/$name/err.log" &
  program=$!
  pids+=($program)
  sleep "$seconds"
  # The table's is the one window titled Varnika; an error box would be another.
  local windows
  windows=$(xdotool search --onlyvisible --name '^Varnika$' 2>/dev/null | wc -l)
  [ "$windows" = 1 ] || fail "$name: $windows windows titled Varnika, where the table's is the only one"
  xdotool key space
  local i
  for ((i = 0; i < 100 && $(kill -0 "$program" 2>/dev/null && echo 1 || echo 0) == 1; i++)); do sleep 0.05; done
  if kill -0 "$program" 2>/dev/null; then
    fail "$name: a key did not end the program"
  else
    wait "$program"
    local code=$?
    [ "$code" = 0 ] || fail "$name: exit code $code"
  fi
  # Wine's ALSA driver, looked for when there is no sound server, says on standard error that it found no card.
  grep -v '^ALSA lib ' "$work/$name/err.log" >"$work/$name/err.ours"
  [ -s "$work/$name/err.ours" ] && fail "$name: standard error: $(head -c 500 "$work/$name/err.ours")"
  [ -z "$recorder" ] && return
  sleep 0.3
  kill -TERM "$recorder"
  wait "$recorder" 2>/dev/null
}

# Wine takes a few seconds to start the program and the first game a few more to reach its draw; the pace is
# judged from 2 s after the first sound.
run on500 500 1 16
echo "--- pace 500, sound on"
(cd "$work" && "$wine" "$heard" pace 500 2 on500.raw) >"$work/on500.heard"
judged=$?
cat "$work/on500.heard"
[ "$judged" = 0 ] && pass "pace 500: one sound per drawn barrel, at the pace" ||
  fail "pace 500: not one sound per drawn barrel at the pace"
# The pace kept: as many moves a second as the pace asks, less what each move's own work adds, as the Linux
# sound test asks of the move caption; the sounds judged are the moves from 2 s after the first sound.
rate=$(awk '/^sounds start at/ { n = 0; for (i = 5; i <= NF; i++) if ($i >= $5 + 2) { t[n++] = $i } }
            END { if (n > 1) printf "%.3f", (n - 1) / (t[n - 1] - t[0]); else print 0 }' "$work/on500.heard")
if awk -v rate="$rate" 'BEGIN { exit !(rate * 500 >= 850 && rate * 500 <= 1050) }'; then
  pass "pace 500: $rate moves a second"
else
  fail "pace 500: $rate moves a second"
fi

run off500 500 0 10
echo "--- pace 500, sound off"
if (cd "$work" && "$wine" "$heard" pace 500 2 off500.raw | grep -q 'nothing heard'); then
  pass "pace 500, sound off: nothing heard"
else
  fail "pace 500, sound off: something was heard"
fi

failed=$failures
run nodevice 500 1 12
[ "$failures" = "$failed" ] && pass "no sound device: the games go on without an error box or a word"

[ "$failures" -eq 0 ]
