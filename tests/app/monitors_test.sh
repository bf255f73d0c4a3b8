#!/usr/bin/env bash
# The screensaver on a real X server with two monitors (Xorg's dummy driver, two RandR outputs): the table on the
# primary one, the same game mirrored on the other, no pixel of the desktop left on either; the second monitor
# switched to another mode, turned off and on again during the run; a second monitor left of the primary; and a key that ends it.
# Usage: monitors_test.sh path/to/varnika path/to/varnika_render path/to/screen_match
set -u
built=$1
render=$2
screen_match=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
# shellcheck source=../support/dummy_xorg.sh
source "$(dirname "$0")/../support/dummy_xorg.sh"

for tool in Xorg xrandr xsetroot xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)"; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "FAIL: only root may start Xorg with a configuration of its own"; exit 1; }

work=$(mktemp -d /tmp/varnika-monitors-test-XXXXXX)
chmod 700 "$work"
export HOME=$work
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM XSCREENSAVER_WINDOW WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
  sleep 0.2
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The program runs from a copy of its folder at a pace of 1.5 s, between whose moves the screen stands still.
mkdir -p "$work/program/setting" "$work/program/Models"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
settings() { printf '0\r\n0\r\n0\r\n1500\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"; }
varnika=$work/program/varnika

start_dummy_xorg "$work"
export DISPLAY=:$number
# A colour the program never draws: any pixel of it left is the desktop showing.
desktop=ff00ff
xsetroot -solid "#$desktop"

start_saver() {
  settings
  "$varnika" /s >/dev/null 2>"$work/saver.err" &
  saver=$!
  pids+=($saver)
}

# --- Two monitors of 1024 x 768 side by side: the table on the primary one, the same picture on the other.
show_output 1 1024x768 --right-of DUMMY0
start_saver
if covered_within "$work/both.png" 15 1024x768+0+0 1024x768+1024+0; then
  pass "side by side: both monitors covered, no pixel of the desktop left"
else
  fail "side by side: $(desktop_pixels "$work/both.png" 1024x768+0+0 1024x768+1024+0) pixels of the desktop still show"
fi
if differing=$(compare_frozen "$work/both.png" 1024x768+0+0 1024x768+1024+0 pixels_apart); then
  pass "side by side: the second monitor shows the same picture, pixel for pixel"
else
  fail "side by side: $differing pixels of the second monitor differ from the primary's"
fi
QT_QPA_PLATFORM=offscreen "$render" "$work/expected.png" --run 1000 2>/dev/null
"$screen_match" "$work/primary.png" "$work/expected.png" && pass "side by side: the primary shows the table" \
  || fail "side by side: the primary differs from the table"
[ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/both.png" "$VARNIKA_KEEP_SHOTS/two-monitors.png"

# --- The second monitor switched to another mode during the run, as a user's display settings do: fitted again.
xrandr --addmode DUMMY1 1280x1024
xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0
if covered_within "$work/resized.png" 20 1024x768+0+0 1280x1024+1024+0; then
  pass "monitor switched to 1280 x 1024: covered again"
else
  fail "monitor switched to 1280 x 1024: $(desktop_pixels "$work/resized.png" 1024x768+0+0 1280x1024+1024+0) pixels of the desktop show"
fi
show_output 1 1024x768 --right-of DUMMY0

# --- The second monitor turned off and on again: the program plays on and covers it again.
xrandr --output DUMMY1 --off
sleep 1
if kill -0 $saver 2>/dev/null && covered_within "$work/one.png" 20 1024x768+0+0; then
  pass "monitor off: the program plays on, its monitor covered"
else
  fail "monitor off: the program ended or left the desktop showing"
fi
plugged=${EPOCHREALTIME/./}
show_output 1 1024x768 --right-of DUMMY0
# How soon a window of ours stands over it, mapped (the screenshots that follow take longer than that).
for ((i = 0; i < 250; i++)); do
  xwininfo -root -children | grep -q '"Varnika": ("varnika" "varnika")  1024x768+1024+0' && break
  sleep 0.02
done
mapped=$(( (${EPOCHREALTIME/./} - plugged) / 1000 ))
if covered_within "$work/again.png" 20 1024x768+0+0 1024x768+1024+0; then
  pass "monitor on again: covered, its window there $mapped ms after it came"
else
  fail "monitor on again: $(desktop_pixels "$work/again.png" 1024x768+0+0 1024x768+1024+0) pixels of the desktop show"
fi
kill -0 $saver 2>/dev/null && pass "monitors changing: the program still runs" || fail "monitors changing ended it"

# --- A key ends it, typed while the keyboard is the table's.
xdotool key x
wait_exit $saver 5
[ "$rc" = 0 ] && pass "a key ends it with exit code 0" || fail "a key left it $rc"
[ -s "$work/saver.err" ] && fail "on standard error: $(cat "$work/saver.err")" || pass "nothing on standard error"

# --- A smaller second monitor left of the primary, which then stands right of the desktop's origin: the table,
# the pointer held over its corner and the result windows are the primary's, and the mirror is the primary's
# picture scaled to fit.
xrandr --output DUMMY1 --off
show_output 1 800x600 --left-of DUMMY0
start_saver
if covered_within "$work/left.png" 15 800x600+0+0 1024x768+800+0; then
  pass "left of the primary: both monitors covered"
else
  fail "left of the primary: $(desktop_pixels "$work/left.png" 800x600+0+0 1024x768+800+0) pixels of the desktop show"
fi
frozen_shot "$work/left.png"
crop "$work/left.png" 1024x768+800+0 "$work/primary.png"
crop "$work/left.png" 800x600+0+0 "$work/mirror.png"
"$screen_match" "$work/primary.png" "$work/expected.png" && pass "left of the primary: the primary shows the table" \
  || fail "left of the primary: the primary differs from the table"
QT_QPA_PLATFORM=offscreen "$render" "$work/scaled.png" --host 800x600 --run 1000 2>/dev/null
"$screen_match" "$work/mirror.png" "$work/scaled.png" --scale 0.78125 \
  && pass "left of the primary: the mirror is the table scaled to 800 x 600" \
  || fail "left of the primary: the mirror differs from the table scaled to 800 x 600"
# The same game: the primary's own picture scaled down differs from the mirror only by the two ways of scaling.
convert "$work/primary.png" -resize 800x600 "$work/primary-scaled.png"
error=$(compare -metric RMSE "$work/primary-scaled.png" "$work/mirror.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' && pass "left of the primary: the mirror shows the primary's game (RMSE $error)" \
  || fail "left of the primary: the mirror does not show the primary's game (RMSE $error)"
xdotool mousemove 300 300
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
if [ "$X" -ge 810 ] && [ "$X" -le 819 ] && [ "$Y" -ge 10 ] && [ "$Y" -le 19 ]; then
  pass "left of the primary: the pointer is held at $X,$Y, over the primary's corner"
else
  fail "left of the primary: the pointer went to $X,$Y"
fi
[ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/left.png" "$VARNIKA_KEEP_SHOTS/left-of-primary.png"
xdotool key space
wait_exit $saver 5
[ "$rc" = 0 ] && pass "left of the primary: a key ends it" || fail "left of the primary: a key left it $rc"

echo "$failures failure(s)"
[ "$failures" = 0 ]
