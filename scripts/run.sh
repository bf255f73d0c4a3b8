#!/usr/bin/env bash
# Installs what is missing, builds, and starts Varnika in screensaver mode. Any key ends it.
# Without a display it starts a virtual one (Xvfb) so that the program still runs; pass other arguments
# (/c for the settings dialog) to start another mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(/s)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec build/program/varnika "${args[@]}"
fi
echo "No display: running on a virtual one (Xvfb, 1024x768); stop it with Ctrl+C."
exec xvfb-run -a -s "-screen 0 1024x768x24" build/program/varnika "${args[@]}"
