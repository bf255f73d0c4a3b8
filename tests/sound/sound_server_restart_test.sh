#!/usr/bin/env bash
# The real program's sound through a PulseAudio server of its own that is killed in the middle of the run and
# started again: the recording hears one sound a move before, and again after, the restart; the draw keeps its
# pace throughout; and standard error has exactly one line that the sound was lost and one that it is back.
# Usage: sound_server_restart_test.sh path/to/varnika path/to/heard path/to/screen_changes
set -u
built=$1
heard=$2
screen_changes=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
# shellcheck source=../support/sound_server.sh
source "$(dirname "$0")/../support/sound_server.sh"

for tool in pulseaudio parec xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/varnika-sound-restart-XXXXXX)
chmod 700 "$work"
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM
pids=()
recorder=
cleanup() {
  for p in "${pids[@]}" $recorder; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT

pace=500
start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number
mkdir -p "$work/program/setting" "$work/program/Models"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
printf '0\r\n0\r\n0\r\n%s\r\n1\r\n\xf0\xf3\xe1\r\n10\r\n' "$pace" >"$work/program/setting/mfz.dat"

# Records the sink's monitor into $1 from the moment the sink has woken up for it; sets `recorder`.
record() {
  : >"$1"
  parec --device=varnika.monitor --format=s16le --rate=44100 --channels=1 --raw >"$1" 2>>"$work/parec.log" &
  recorder=$!
  for ((i = 0; i < 60 && $(stat -c %s "$1") == 0; i++)); do sleep 0.05; done
}

start_sound_server "$work/pulse" varnika || exit 1
record "$work/before.raw"
env -u SDL_AUDIODRIVER PULSE_SINK=varnika SDL_AUDIODRIVER=pulseaudio "$work/program/varnika" /s \
  >"$work/stdout" 2>"$work/stderr" &
program=$!
pids+=("$program")
# The moves counted through the whole run, the restart included, from the program's first frame on.
"$screen_changes" 832 544 100 24 28 60 >"$work/moves.txt" &
watcher=$!
pids+=("$watcher")

# Nine seconds of sound before the restart, counted from the program's window: a start that a busy machine makes
# slow leaves as much to judge.
for ((i = 0; i < 600; i++)); do
  [ -n "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 9
# As a crash or a restart by the session leaves it: the server gone at once, its clients cut off.
kill -KILL "$sound_server_pid"
wait "$sound_server_pid" 2>/dev/null
sound_server_pid=
wait "$recorder" 2>/dev/null
recorder=
sleep 1
start_sound_server "$work/pulse" varnika || exit 1
record "$work/after.raw"

wait "$watcher"
kill -TERM "$program"
wait "$program"
echo $? >"$work/exit"
sleep 0.3
kill -TERM "$recorder"
wait "$recorder" 2>/dev/null
recorder=

cat "$work/moves.txt"
[ "$(cat "$work/exit")" = 0 ] && pass "the program ended with exit code 0" || fail "exit code $(cat "$work/exit")"
rate=$(awk '/^per second:/ { print $3 }' "$work/moves.txt")
if awk -v rate="$rate" -v pace="$pace" 'BEGIN { exit !(rate * pace >= 850 && rate * pace <= 1050) }'; then
  pass "$rate moves a second, the restart included"
else
  fail "$rate moves a second at a pace of $pace ms"
fi

echo "--- before the restart"
"$heard" pace "$pace" 2.5 "$work/before.raw" && pass "one sound a move before the restart" \
  || fail "not one sound a move before the restart"
echo "--- after the restart"
# A lost device is found at the next sound; it is opened again at once, and after a failed open a second later,
# then two seconds later: the sounds come back within seconds, with a null sink's first wake-up on top.
"$heard" pace "$pace" 2.5 "$work/after.raw" | tee "$work/after.txt"
[ "${PIPESTATUS[0]}" = 0 ] && pass "one sound a move after the restart" || fail "not one sound a move after the restart"
first=$(awk '/^sounds start at/ { print $5 }' "$work/after.txt")
if awk -v first="${first:-99}" 'BEGIN { exit !(first <= 8) }'; then
  pass "the first sound heard ${first} s after the server was back"
else
  fail "the first sound heard ${first:-never} s after the server was back"
fi

expected=$'Varnika: lost the sound device; playing silently until it is back\nVarnika: the sound is back'
if [ "$(cat "$work/stderr")" = "$expected" ]; then
  pass "standard error: the loss and the return, a line each"
else
  fail "standard error: $(cat "$work/stderr")"
fi

echo "$failures failures"
[ "$failures" = 0 ]
