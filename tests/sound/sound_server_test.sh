#!/usr/bin/env bash
# The real program heard through a PulseAudio server of its own: one sound per drawn barrel at every pace the
# dialog offers, the draw keeping its pace with the sound on, and one line of ours when there is no device.
# Usage: sound_server_test.sh path/to/varnika path/to/heard path/to/screen_changes
set -u
built=$1
heard=$2
screen_changes=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for tool in pulseaudio parec Xvfb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/varnika-sound-test-XXXXXX)
chmod 700 "$work"
# The sound tools keep a cookie and runtime links under the home and runtime folders: scratch ones, not the
# user's.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
# Every process started, run by run in the background too, is listed in this file so that it can be ended.
started=$work/started
: >"$started"
track() { echo "$1" >>"$started"; }
cleanup() {
  while read -r p; do kill -KILL "$p" 2>/dev/null; done <"$started"
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Each run of the program, by name: its pace, its sound line, and how many seconds it is watched. The runs go
# side by side, each on a display, a program folder and a sink of its own; "nodevice" has no sound device.
runs=(
  "pace1    1    1 13"
  "pace500  500  1 12"
  "on1000   1000 1 13"
  "off1000  1000 0 13"
  "pace1500 1500 1 15"
  "pace2500 2500 1 20"
  "pace3500 3500 1 28"
  "nodevice 500  1 6"
)

# The server, with one null sink per run, so that nothing touches a sound card.
source "$(dirname "$0")/../support/sound_server.sh"
sinks=()
for run in "${runs[@]}"; do
  read -r name _ <<<"$run"
  sinks+=("$name")
done
start_sound_server "$work/pulse" "${sinks[@]}"
started_server=$?
track "$sound_server_pid"
[ "$started_server" = 0 ] || exit 1

# A copy of the program folder with the settings given, a home and a runtime folder (where the single-instance
# lock lives), and a display of its own, 1024 x 768. Sets `folder` and `display`.
prepare() {
  local name=$1 pace=$2 sound=$3
  folder=$work/$name
  mkdir -p "$folder/program/setting" "$folder/program/Models" "$folder/home"
  mkdir -m 700 "$folder/runtime"
  cp "$built" "$folder/program/varnika"
  cp "$(dirname "$built")"/Models/*.wav "$folder/program/Models/"
  printf '0\r\n0\r\n0\r\n%s\r\n%s\r\n\xf0\xf3\xe1\r\n10\r\n' "$pace" "$sound" >"$folder/program/setting/mfz.dat"
  local displayfd
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 &
  xvfb=$!
  track $xvfb
  read -r -t 10 -u "$displayfd" display || { echo "FAIL: Xvfb did not start"; exit 1; }
  exec {displayfd}>&-
}

# One run: the sink's monitor recorded from before the start, the program started as the screensaver with its
# sound sent to that sink, the move caption watched, then the end.
run_program() {
  local name=$1 pace=$2 sound=$3 seconds=$4 folder display xvfb program recorder recording_from
  prepare "$name" "$pace" "$sound"
  local sound_env=(PULSE_SINK="$name" SDL_AUDIODRIVER=pulseaudio)
  if [ "$name" = nodevice ]; then
    # As on a machine without a sound card: no sound server, and an ALSA device that does not exist.
    sound_env=(PULSE_SERVER=unix:"$work/nowhere" AUDIODEV=hw:99)
  else
    parec --device="$name.monitor" --format=s16le --rate=44100 --channels=1 --raw >"$folder/heard.raw" &
    recorder=$!
    track $recorder
    # The recording runs once the sink has woken up for it.
    for ((i = 0; i < 60 && $(stat -c %s "$folder/heard.raw") == 0; i++)); do sleep 0.05; done
    recording_from=$EPOCHREALTIME
  fi
  env -u SDL_AUDIODRIVER HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime" DISPLAY=:"$display" "${sound_env[@]}" \
    "$folder/program/varnika" /s >"$folder/stdout" 2>"$folder/stderr" &
  program=$!
  track $program
  # The move caption "Ход: N" at (832, 544) changes once a move. The seconds count from the first time it
  # changes (the window coming up), so that a start that a busy machine makes slow leaves as long a recording to
  # judge; a program that shows nothing in a minute is watched no longer.
  DISPLAY=:$display "$screen_changes" 832 544 100 24 "$seconds" 60 >"$folder/moves.txt"
  kill -TERM "$program"
  wait "$program"
  echo $? >"$folder/exit"
  if [ -n "${recorder:-}" ]; then
    # Where in the recording the program ended, in seconds (to the 50 ms of the wait for its first bytes).
    awk -v a="$recording_from" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }' >"$folder/ended"
    sleep 0.3
    kill -TERM "$recorder"
    wait "$recorder"
  fi
  kill -TERM "$xvfb"
  wait "$xvfb"
}

runners=()
for run in "${runs[@]}"; do
  read -r name pace sound seconds <<<"$run"
  run_program "$name" "$pace" "$sound" "$seconds" &
  runners+=($!)
  track $!
done
wait "${runners[@]}"

# An idle null sink can keep a fresh stream waiting up to two seconds; the pace is judged after that.
settle=2.5
for run in "${runs[@]}"; do
  read -r name pace sound _ <<<"$run"
  folder=$work/$name
  echo "--- $name: pace $pace, sound $sound"
  cat "$folder/moves.txt"
  [ "$(cat "$folder/exit")" = 0 ] && pass "$name: the program ended with exit code 0" || fail "$name: exit code $(cat "$folder/exit")"
  if [ "$name" = nodevice ]; then
    # The missing device said once, in a line of ours, and nothing of the libraries' own.
    if [ "$(wc -l <"$folder/stderr")" = 1 ] && grep -q '^Varnika: no sound device' "$folder/stderr"; then
      pass "$name: standard error: $(cat "$folder/stderr")"
    else
      fail "$name: standard error: $(cat "$folder/stderr")"
    fi
    continue
  fi
  if [ -s "$folder/stderr" ]; then fail "$name: standard error: $(cat "$folder/stderr")"; fi
  if [ "$pace" != 1 ]; then
    rate=$(awk '/^per second:/ { print $3 }' "$folder/moves.txt")
    if awk -v rate="$rate" -v pace="$pace" 'BEGIN { exit !(rate * pace >= 850 && rate * pace <= 1050) }'; then
      pass "$name: $rate moves a second"
    else
      fail "$name: $rate moves a second at a pace of $pace ms"
    fi
  fi
  if [ "$sound" = 0 ]; then
    continue
  elif [ "$pace" = 1 ]; then
    # The draws seen: the move caption's bursts of changes, a draw's some eighty moves a few hundredths of a
    # second apart, the games' result windows seconds apart (the window's coming up joins the first burst).
    seen=$(awk '/^changes at/ { n = 0; for (i = 4; i <= NF; i++) { if (i == 4 || $i - $(i - 1) > 1) n++ } print n }'       "$folder/moves.txt")
    if ((seen < 3)); then
      fail "$name: only ${seen:-no} draws seen on the screen"
    fi
    "$heard" draws "$seen" "$(cat "$folder/ended")" "$folder/heard.raw" && pass "$name: every draw heard throughout ($seen seen)"       || fail "$name: draws not heard throughout ($seen seen)"
  else
    "$heard" pace "$pace" "$settle" "$folder/heard.raw" && pass "$name: one sound per move" || fail "$name: not one sound per move"
  fi
done

# The draw keeps its pace with the sound on: as many moves a second as with the sound off, which itself keeps
# to the pace.
rate() { awk '/^per second:/ { print $3 }' "$work/$1/moves.txt"; }
on=$(rate on1000)
off=$(rate off1000)
if awk -v off="$off" 'BEGIN { exit !(off >= 0.9 && off <= 1.05) }'; then
  pass "pace 1000, sound off: $off moves a second"
else
  fail "pace 1000, sound off: $off moves a second"
fi
if awk -v on="$on" -v off="$off" 'BEGIN { exit !(on >= 0.9 * off) }'; then
  pass "pace 1000, sound on: $on moves a second against $off with the sound off"
else
  fail "pace 1000, sound on: $on moves a second against $off with the sound off"
fi

echo "$failures failures"
[ "$failures" = 0 ]
