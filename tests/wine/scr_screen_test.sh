#!/usr/bin/env bash
# The table of varnika.scr under Wine beside the same table as the Linux build paints it: a screenshot of the
# first game at pace 1500 compared with the Linux build's offscreen painting of that moment, everything that
# stays put from game to game pixel for pixel and the captions within what other letters allow.
# Usage: scr_screen_test.sh BUILD LINUX_BUILD   (the Windows build folder, and a Linux build with varnika_render
#        and screen_match in it; without them the test cannot be run: exit code 77)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
render=$2/tools/render/varnika_render
screen_match=$2/tests/app/screen_match
for tool in "$render" "$screen_match"; do
  [ -x "$tool" ] || { echo "SKIP: no $tool: build the Linux targets varnika_render and screen_match in $2"; exit 77; }
done
wine_setup "$1"
scratch_program screen
# The settings the Linux painting plays with.
write_settings "$settings" 0 0 0 1500 0 RUB 10

start_scr /s
saver=$pid
if wait_full_screen "$saver" 20 >/dev/null; then
  # Past the ticket bought (the money spent shows it) and within the first move's pause.
  sleep 1
  import -window root "$work/shot.png"
  mkdir -m 700 "$work/render-runtime"
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/render-runtime" "$render" "$work/expected.png" --size 1024x768 --run 1000
  # VARNIKA_KEEP_SHOTS=folder keeps both pictures for a look.
  [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/shot.png" "$work/expected.png" "$VARNIKA_KEEP_SHOTS/"
  if "$screen_match" "$work/shot.png" "$work/expected.png" --other-fonts; then
    pass "the table under Wine is the table the Linux build paints"
  else
    fail "the table under Wine differs from the Linux build's"
  fi
else
  fail "/s: no window over the whole screen"
fi
xdotool key space
wait_exit "$saver" 5
[ "$rc" = 0 ] && pass "a key ends it with exit code 0" || fail "after a key: $rc"
[ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }

finish
