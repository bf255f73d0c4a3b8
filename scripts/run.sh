#!/usr/bin/env bash
# Installs what is missing, builds, and starts Varnika in screensaver mode. Any key ends it.
# Without a display it starts a virtual one (Xvfb) so that the program still runs; the program's first line says
# where it plays from, where the statistics go and how long a game lasts, and a line follows each game. Pass other
# arguments (/c for the settings dialog) to start another mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(/s)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec build/program/varnika "${args[@]}"
fi

# No display: a virtual one, whose number the server picks and tells.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 10 -u "$fd" number || { echo "Xvfb did not start" >&2; exit 1; }
cat <<TEXT
No display: Varnika runs on a virtual one (Xvfb, 1024x768, display :$number), unseen; Ctrl+C ends it.
To see the table, from another shell (ImageMagick):  DISPLAY=:$number import -window root table.png
TEXT
DISPLAY=:$number build/program/varnika "${args[@]}"
