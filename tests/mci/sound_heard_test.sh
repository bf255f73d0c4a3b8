#!/usr/bin/env bash
# The players heard under Wine: a program of ours plays a miss, then a hit, and so on, one a second, into a
# sound server's null sink; the sink's monitor is recorded and the recording judged: each sound heard once, when
# its play returned, and as the sound it was.
# Usage: sound_heard_test.sh WINE PLAY_SEQUENCE HEARD MODELS_FOLDER
set -u
wine=$1
play_sequence=$2
heard=$3
models=$4
source "$(dirname "$0")/../support/sound_server.sh"

for tool in parec; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh windows installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/varnika-mci-heard-XXXXXX)
started=()
cleanup() {
  for p in "${started[@]}"; do kill -TERM "$p" 2>/dev/null; done
  stop_sound_server
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Scratch home and runtime folders: the sound tools keep a cookie and links there.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
start_sound_server "$work/pulse" heard || exit 1

# Every sound opens a stream of its own: the wave driver opens its device at every play.
keep_sink_awake heard || exit 1
parec --device=heard.monitor --format=s16le --rate=44100 --channels=1 --raw >"$work/heard.raw" &
started+=($!)
for ((i = 0; i < 60 && $(stat -c %s "$work/heard.raw") == 0; i++)); do sleep 0.05; done

pattern=mhmhmhmh
"$wine" "$play_sequence" 1000 ${#pattern} "$models" >"$work/stdout" 2>"$work/stderr"
code=$?
sleep 0.3
cat "$work/stdout"
failures=0
if [ "$code" != 0 ] || [ -s "$work/stderr" ]; then
  echo "FAIL: play_sequence ended with $code, standard error: $(cat "$work/stderr")"
  failures=1
fi
# The listener reads the recording by a path relative to the folder it runs in, which Wine maps whole.
mapfile -t asked < <(awk '/ playing at / { print $5 }' "$work/stdout")
(cd "$work" && "$wine" "$heard" sequence "$pattern" heard.raw "${asked[@]}") || failures=1
[ "$failures" = 0 ] && echo "ok: ${#pattern} sounds heard, each when its play returned and as asked for"
[ "$failures" = 0 ]
