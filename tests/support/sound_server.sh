#!/usr/bin/env bash
# A throwaway PulseAudio server for a test, sourced by its script: `start_sound_server FOLDER SINK...` starts one
# in FOLDER (its runtime, state, configuration and log) with a null sink of each name, anonymous clients on one
# socket and no module that looks for hardware, and exports PULSE_SERVER for it; `stop_sound_server` ends it.
# It runs as whoever runs the test (it warns when that is root, and runs). Idle null sinks wake only every two
# seconds or so, and a new stream waits for that wake-up; a desktop's sound card starts at once.
# `keep_sink_awake SINK` plays silence into the sink until the server stops, so that every new stream starts at
# once, as on a sound card: for programs that open a stream per sound.

sound_server_keepers=()

start_sound_server() {
  local folder=$1
  shift
  command -v pulseaudio >/dev/null || { echo "FAIL: pulseaudio is not installed (scripts/install-deps.sh test installs it)"; return 1; }
  mkdir -p -m 700 "$folder" "$folder/home"
  local modules=(-L "module-native-protocol-unix auth-anonymous=1 socket=$folder/native")
  local sink
  for sink in "$@"; do
    modules+=(-L "module-null-sink sink_name=$sink")
  done
  HOME=$folder/home XDG_RUNTIME_DIR=$folder XDG_CONFIG_HOME=$folder/home PULSE_RUNTIME_PATH=$folder \
    PULSE_STATE_PATH=$folder/home pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=file:"$folder/log" "${modules[@]}" &
  sound_server_pid=$!
  export PULSE_SERVER=unix:$folder/native
  local i
  for ((i = 0; i < 100; i++)); do
    [ -S "$folder/native" ] && pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "FAIL: the sound server did not start"
  cat "$folder/log"
  return 1
}

keep_sink_awake() {
  command -v pacat >/dev/null || { echo "FAIL: pacat is not installed (scripts/install-deps.sh test installs it)"; return 1; }
  pacat --playback --device="$1" --format=s16le --rate=44100 --channels=1 --raw --latency-msec=20 </dev/zero &
  sound_server_keepers+=($!)
}

stop_sound_server() {
  local keeper
  for keeper in "${sound_server_keepers[@]}"; do
    kill -TERM "$keeper" 2>/dev/null
    wait "$keeper" 2>/dev/null
  done
  sound_server_keepers=()
  [ -n "${sound_server_pid:-}" ] || return 0
  kill -TERM "$sound_server_pid" 2>/dev/null
  wait "$sound_server_pid" 2>/dev/null
  sound_server_pid=
}
