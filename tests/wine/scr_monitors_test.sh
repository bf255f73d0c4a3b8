#!/usr/bin/env bash
# varnika.scr /s under Wine on a real X server with two monitors (Xorg's dummy driver, two RandR outputs): the table
# on the primary monitor, the same picture on the other, no pixel of the desktop left on either; the second monitor
# resized, turned off and on again during the run; a key typed into the mirror; and a smaller monitor left of the
# primary, which stands right of the desktop's origin then.
# Usage: scr_monitors_test.sh BUILD   (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"

for tool in Xorg xrandr xsetroot xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh windows installs it)"; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "FAIL: only root may start Xorg with a configuration of its own"; exit 1; }

wine_display=xorg
wine_setup "$1"
scratch_program monitors
# A colour the program never draws: any pixel of it left is the desktop showing.
desktop=ff00ff
xsetroot -solid "#$desktop"

# Shows output DUMMY$1 as show_output does, then has the server probe its outputs again, as a monitor plugged in
# makes a real one do: Wine lists the monitors as the server last probed them, and the dummy driver's outputs
# changed by xrandr alone stay as they were for Wine until then.
plug() { show_output "$@" && xrandr >/dev/null; }
unplug() { xrandr --output "DUMMY$1" --off && xrandr >/dev/null; }

# The RMSE of the primary's picture scaled down to the mirror's 800 x 600 against the mirror, both slightly blurred;
# true under 0.035. The two ways of scaling put the fur's fine grain differently, and the blur keeps the picture and
# drops the grain. (Measured: the same moment 0.020, the table of another game 0.051.)
scaled_apart() {
  local error
  convert "$1" -resize 800x600 -blur 0x1 "$work/primary-scaled.png"
  convert "$2" -blur 0x1 "$work/mirror-blurred.png"
  error=$(compare -metric RMSE "$work/primary-scaled.png" "$work/mirror-blurred.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "$error"
  awk -v e="$error" 'BEGIN { exit !(e < 0.035) }'
}
# The number of colours of a picture: a painted table has thousands, a blank window one.
colours() { convert "$1" -format %k info:; }
# Whether window $1 covers the monitor of 800 x 600 left of the primary.
spans_mirror() { [ "$(geometry_of "$1")" = "0,0,800,600" ]; }
# The visible windows of the program on the display.
window_count() { windows_of "$saver" | wc -l; }

start_saver() {
  write_settings "$settings" 0 0 0 1500 0 RUB 10
  start_scr /s
  saver=$pid
}

# --- Two monitors of 1024 x 768 side by side: the table on the primary one, the same picture on the other.
plug 1 1024x768 --right-of DUMMY0
start_saver
if covered_within "$work/both.png" 30 1024x768+0+0 1024x768+1024+0; then
  pass "side by side: both monitors covered, no pixel of the desktop left"
else
  fail "side by side: $(desktop_pixels "$work/both.png" 1024x768+0+0 1024x768+1024+0) pixels of the desktop still show"
fi
# The same painting at the same size: any pixel apart is a fault, not a way of scaling.
if differing=$(compare_frozen "$work/both.png" 1024x768+0+0 1024x768+1024+0 pixels_apart); then
  pass "side by side: the second monitor shows the primary's picture, pixel for pixel"
else
  fail "side by side: $differing pixels of the second monitor differ from the primary's"
fi
painted=$(colours "$work/primary.png")
[ "$painted" -gt 1000 ] && pass "side by side: the primary shows the table ($painted colours)" \
  || fail "side by side: the primary shows $painted colours, no table"
[ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/both.png" "$VARNIKA_KEEP_SHOTS/wine-two-monitors.png"

# --- The second monitor resized, turned off and on again: the program plays on and covers what there is.
plug 1 1280x1024 --right-of DUMMY0
if covered_within "$work/resized.png" 10 1024x768+0+0 1280x1024+1024+0; then
  pass "monitor resized to 1280 x 1024: covered again"
else
  fail "monitor resized to 1280 x 1024: $(desktop_pixels "$work/resized.png" 1024x768+0+0 1280x1024+1024+0) pixels of the desktop show"
fi
unplug 1
deadline=$(deadline_in 10)
while before "$deadline" && [ "$(window_count)" != 1 ]; do sleep 0.2; done
[ "$(window_count)" = 1 ] && pass "monitor off: its mirror goes, the table stays" \
  || fail "monitor off: $(window_count) windows of the program on the screen"
if kill -0 "$saver" 2>/dev/null && covered_within "$work/one.png" 10 1024x768+0+0; then
  pass "monitor off: the program plays on, its monitor covered"
else
  fail "monitor off: the program ended or left the desktop showing"
fi
plug 1 1024x768 --right-of DUMMY0
if covered_within "$work/again.png" 10 1024x768+0+0 1024x768+1024+0; then
  pass "monitor on again: covered within seconds"
else
  fail "monitor on again: $(desktop_pixels "$work/again.png" 1024x768+0+0 1024x768+1024+0) pixels of the desktop show"
fi
kill -0 "$saver" 2>/dev/null && pass "monitors changing: the program still runs" || fail "monitors changing ended it"

# --- A key ends it, typed while the keyboard is the table's.
xdotool key x
wait_exit "$saver" 10
[ "$rc" = 0 ] && pass "a key ends it with exit code 0" || fail "a key left it $rc"
[ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }

# --- A smaller second monitor left of the primary: the mirror is the primary's picture scaled to fit, the pointer is
# held over the primary's corner, and a key typed into the mirror ends it.
unplug 1
plug 1 800x600 --left-of DUMMY0
start_saver
if covered_within "$work/left.png" 30 800x600+0+0 1024x768+800+0; then
  pass "left of the primary: both monitors covered"
else
  fail "left of the primary: $(desktop_pixels "$work/left.png" 800x600+0+0 1024x768+800+0) pixels of the desktop show"
fi
if error=$(compare_frozen "$work/left.png" 1024x768+800+0 800x600+0+0 scaled_apart); then
  pass "left of the primary: the mirror shows the primary's game (RMSE $error)"
else
  fail "left of the primary: the mirror does not show the primary's game (RMSE $error)"
fi
painted=$(colours "$work/primary.png")
[ "$painted" -gt 1000 ] && pass "left of the primary: the primary shows the table ($painted colours)" \
  || fail "left of the primary: the primary shows $painted colours, no table"
xdotool mousemove 300 300
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
if [ "$X" -ge 810 ] && [ "$X" -le 819 ] && [ "$Y" -ge 10 ] && [ "$Y" -le 19 ]; then
  pass "left of the primary: the pointer is held at $X,$Y, over the primary's corner"
else
  fail "left of the primary: the pointer went to $X,$Y"
fi
[ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/left.png" "$VARNIKA_KEEP_SHOTS/wine-left-of-primary.png"
mirror=$(wait_window_where "$saver" 5 spans_mirror)
if [ -n "$mirror" ]; then
  timeout 5 xdotool windowfocus --sync "$mirror"
  xdotool key space
  wait_exit "$saver" 10
  [ "$rc" = 0 ] && pass "left of the primary: a key typed into the mirror ends it" \
    || fail "left of the primary: a key typed into the mirror left it $rc"
else
  fail "left of the primary: no window of the program over the left monitor"
fi

finish
