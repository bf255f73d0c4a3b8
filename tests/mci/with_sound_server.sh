#!/usr/bin/env bash
# Runs a command with a throwaway sound server of its own, the only sound device its programs find.
# Usage: with_sound_server.sh COMMAND [ARGUMENT...]
set -u
source "$(dirname "$0")/../support/sound_server.sh"
work=$(mktemp -d /tmp/varnika-with-sound-XXXXXX)
trap 'stop_sound_server; rm -rf "$work"' EXIT
# Its own home and runtime folders, so that the sound tools leave nothing in the user's.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
start_sound_server "$work/pulse" varnika || exit 1
# The wave driver opens a stream at every play.
keep_sink_awake varnika || exit 1
"$@"
