#!/usr/bin/env bash
# varnika.scr /s under Wine on a virtual display: the table fills the screen with its ticket, fur and captions
# drawn, the pointer held in its corner, and a key ends it with exit code 0.
# Usage: screensaver_test.sh WINE path/to/varnika.scr (beside it the setting and Models folders of the build)
set -u
wine=$1
built=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
source "$(dirname "$0")/../support/screen_colours.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

work=$(mktemp -d /tmp/varnika-scr-test-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program runs from a copy of its folder, so that no test touches the build's statistics.
mkdir -p "$work/program"
# No sound driver: the machines that run this have no sound card, and ALSA would fill standard error saying so.
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,wineoss.drv=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
cp -r "$built" "$(dirname "$built")/setting" "$(dirname "$built")/Models" "$work/program/"

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number

# Whether RRGGBB $1 is the bright green of the statistics captions.
is_lime() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  ((g > 200 && r < 120 && b < 120))
}

"$wine" "$work/program/varnika.scr" /s >"$work/out.log" 2>"$work/err.log" &
saver=$!
pids+=($saver)

# The table is up once the ticket, the fur around it and the captions beside it show; Wine takes a few seconds
# to start.
shown=no
for ((i = 0; i < 60; i++)); do
  sleep 0.5
  import -window root "$work/screen.png" 2>/dev/null || continue
  ticket=$(mean "$work/screen.png" 500x330+262+355)
  left=$(mean "$work/screen.png" 180x100+20+400)
  right=$(mean "$work/screen.png" 100x100+900+200)
  # The move caption ("Ход: N"), in the same place as on Linux.
  lime=$(convert "$work/screen.png" -crop 190x130+830+540 +repage -fx 'g > 0.78 && r < 0.47 && b < 0.47 ? 1 : 0' \
    -format '%[fx:round(mean * w * h)]' info: 2>/dev/null)
  if is_paper "$ticket" && is_fur "$left" && is_fur "$right" && [ "${lime:-0}" -gt 50 ]; then
    shown=yes
    break
  fi
done
[ "$shown" = yes ] && pass "/s: the table shows (ticket $ticket, fur $left and $right, $lime caption pixels)" ||
  fail "/s: no table on the screen (ticket ${ticket:-?}, fur ${left:-?} and ${right:-?}, ${lime:-?} caption pixels)"
cp "$work/screen.png" "${VARNIKA_SCREENSHOT:-/dev/null}" 2>/dev/null

window=$(xdotool search --onlyvisible --name '^Varnika$' 2>/dev/null | head -1)
if [ -n "$window" ]; then
  geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x","y","w","h}')
  [ "$geometry" = "0,0,1024,768" ] && pass "/s: the window covers the screen" || fail "/s: the window is at $geometry"
else
  fail "/s: no window named Varnika"
fi

# The pointer is held in the ten-pixel square at (10,10), wherever it is sent.
expect_pointer_held /s

# Wine holds the pointer by grabbing it into a window of ten by ten pixels at (10,10). Unmapping that window lets
# go of the grab behind the program's back, as a late release of Wine's own does now and then: the program takes
# the pointer back at its first move outside the square. The table counts moves over its corner and ends on the
# fifth within three seconds of the first: the moves before have been forgotten by then.
sleep 3.5
clip_window=$(xwininfo -root -children | awk '/ 10x10\+10\+10 /{print $1; exit}')
if [ -n "$clip_window" ]; then
  xdotool windowunmap "$clip_window"
  expect_pointer_held "/s, after the grab was let go" 0.5
else
  fail "/s: no window of 10x10 at (10,10) holds the pointer"
fi

# Any key ends it, at once and with exit code 0: the process is gone within a second and a half, what Wine's own
# start and end of a process allow on a busy machine. It must still be playing when the key comes (an ended process
# waits as a zombie until it is reaped).
state=$(awk '{print $3}' "/proc/$saver/stat" 2>/dev/null)
[ -n "$state" ] && [ "$state" != Z ] || fail "/s: ended before a key was pressed"
xdotool key space
started=$(date +%s%N)
wait_exit "$saver" 5
took=$((($(date +%s%N) - started) / 1000000))
[ "$rc" = 0 ] && pass "/s: a key ends it with exit code 0" || fail "/s: after a key: $rc"
[ "$took" -le 1500 ] && pass "/s: gone $took ms after the key" || fail "/s: gone only $took ms after the key"
if [ -s "$work/err.log" ]; then
  fail "/s: standard error: $(head -c 500 "$work/err.log")"
fi

[ "$failures" -eq 0 ] || exit 1
