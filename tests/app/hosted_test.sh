#!/usr/bin/env bash
# The program drawing into windows that others give it, as X11 screensaver daemons and previews do: the table
# scaled into the window and nothing drawn outside, runs side by side of which one counts, the signals, and the
# command lines that name no window to draw into.
# Usage: hosted_test.sh path/to/varnika path/to/plain_window
set -u
built=$1
plain_window=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/screen_colours.sh
source "$(dirname "$0")/../support/screen_colours.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

work=$(mktemp -d /tmp/varnika-hosted-test-XXXXXX)
chmod 700 "$work"
export HOME=$work
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM XSCREENSAVER_WINDOW
export SDL_AUDIODRIVER=dummy
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program runs from a copy of its folder, at the fastest pace, so that games end within seconds.
mkdir -p "$work/program/setting" "$work/program/Models"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
printf '0\r\n0\r\n0\r\n1\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"
cp "$work/program/setting/mfz.dat" "$work/installed.dat"
varnika=$work/program/varnika

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number
xsetroot -solid '#336699'
root_colour=336699

# Starts a plain window with the geometry and colour given; sets window to its id.
open_window() {
  coproc PLAIN { exec "$plain_window" "$1" "$2"; }
  pids+=($PLAIN_PID)
  read -r -t 5 -u "${PLAIN[0]}" window || window=
}

top_level_windows() { xwininfo -root -children | grep -c '^     0x'; }

# --- Command lines that name no window to draw into: a message, exit code 1, no window of our own.
before=$(top_level_windows)
while IFS='|' read -r variable arguments expected; do
  # shellcheck disable=SC2086
  if [ -n "$variable" ]; then
    XSCREENSAVER_WINDOW=$variable "$varnika" $arguments >"$work/out" 2>"$work/err" & p=$!
  else
    "$varnika" $arguments >"$work/out" 2>"$work/err" & p=$!
  fi
  wait_exit "$p" 10
  said=$(cat "$work/err")
  if [ "$rc" = 1 ] && [[ "$said" == *"$expected"* ]] && [ "$(wc -l <"$work/err")" = 1 ]; then
    pass "\"$arguments\" with XSCREENSAVER_WINDOW=\"$variable\": exit 1, \"$said\""
  else
    fail "\"$arguments\" with XSCREENSAVER_WINDOW=\"$variable\": exit $rc, said \"$said\" (wanted \"$expected\")"
  fi
done <<'CASES'
|--window-id 0x1ffffff0|varnika: window 0x1ffffff0 does not exist
|-window-id 12ab|varnika: -window-id "12ab" is not an X window id
|--window-id|varnika: --window-id needs the id of the window to draw into
garbage|--root|varnika: XSCREENSAVER_WINDOW "garbage" is not an X window id
0x1ffffff0|-root|varnika: window 0x1ffffff0 does not exist
CASES
[ "$(top_level_windows)" = "$before" ] && pass "no window of our own was made" || fail "windows appeared"
cmp -s "$work/program/setting/mfz.dat" "$work/installed.dat" || fail "a refused start touched the statistics"

# --- A preview: a plain 320 x 240 window, the whole table scaled inside it and nothing outside.
open_window 320x240+200+150 123456
preview_window=$window
preview_host=$PLAIN_PID
"$varnika" --window-id "$preview_window" >"$work/preview.out" 2>"$work/preview.err" & preview=$!
pids+=($preview)
sleep 4
import -window root "$work/preview.png"
outside_clean=1
for xy in "199 149" "520 149" "199 390" "520 390" "360 149" "199 270" "520 270" "360 390"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$work/preview.png" $xy)" = "$root_colour" ] || outside_clean=0
done
[ $outside_clean = 1 ] && pass "nothing drawn outside the preview window" || fail "pixels outside the preview window changed"
# Scaled by 320/1024, the table fills the window: the fur at its four corners, and the ticket's area (design
# 300,420 to 740,680, under the panel, the chips or a result window, all of them light) in its middle. Drawn at
# its own size, the window would show the middle of the table and no fur at the corners.
corners=""
for xy in "202 152" "517 152" "202 387" "517 387"; do
  # shellcheck disable=SC2086
  corners="$corners $(pixel "$work/preview.png" $xy)"
done
ticket=$(mean "$work/preview.png" "138x81+$((200 + 300 * 320 / 1024))+$((150 + 420 * 240 / 768))")
fur_corners=1
for c in $corners; do is_fur "$c" || fur_corners=0; done
if [ $fur_corners = 1 ] && is_paper "$ticket"; then
  pass "the table is scaled into the preview (corners$corners, ticket area $ticket)"
else
  fail "the preview does not show the table scaled (corners$corners, ticket area $ticket)"
fi
# The host makes the window wider: the table fits it again, centred, with the fur in the bars beside it.
xdotool windowsize "$preview_window" 480 240
sleep 1.5
import -window root "$work/wider.png"
wider=""
for xy in "202 152" "677 152" "202 387" "677 387" "240 270" "640 270"; do
  # shellcheck disable=SC2086
  wider="$wider $(pixel "$work/wider.png" $xy)"
done
fur_all=1
for c in $wider; do is_fur "$c" || fur_all=0; done
ticket=$(mean "$work/wider.png" "138x81+$((280 + 300 * 320 / 1024))+$((150 + 420 * 240 / 768))")
[ $fur_all = 1 ] && is_paper "$ticket" && [ "$(pixel "$work/wider.png" 681 270)" = "$root_colour" ] \
  && pass "a wider window: the table centred, the fur in the bars (ticket area $ticket)" \
  || fail "a wider window shows$wider, ticket area $ticket"
# The host goes away and its window with it: nothing is left to draw into, and the preview ends.
kill -TERM "$preview_host"
wait_exit "$preview" 2
[ "$rc" = 0 ] && pass "the preview ends with exit code 0 when its window is destroyed" || fail "the preview's end: $rc"
[ -s "$work/preview.err" ] && fail "the preview said: $(cat "$work/preview.err")"
cmp -s "$work/program/setting/mfz.dat" "$work/installed.dat" && pass "the preview counted nothing" \
  || fail "the preview changed the statistics: $(head -1 "$work/program/setting/mfz.dat")"

# --- Two runs side by side, one per window, as a daemon starts one per monitor: both draw and play, one counts.
open_window 400x300+0+0 000000; left=$window
open_window 400x300+600+400 000000; right=$window
XSCREENSAVER_WINDOW=$left "$varnika" --root >"$work/left.out" 2>"$work/left.err" & first=$!
pids+=($first)
sleep 6
XSCREENSAVER_WINDOW=$right "$varnika" -root >"$work/right.out" 2>"$work/right.err" & second=$!
pids+=($second)
sleep 9
import -window root "$work/two.png"
is_fur "$(pixel "$work/two.png" 5 295)" && is_fur "$(pixel "$work/two.png" 605 695)" \
  && pass "both windows show the table" || fail "a window shows no table"

# Stopped and continued, as a daemon may do, a run goes on drawing.
kill -STOP "$second"; sleep 1; kill -CONT "$second"; sleep 3
kill -0 "$second" 2>/dev/null && pass "a run survives SIGSTOP and SIGCONT" || fail "SIGSTOP and SIGCONT ended a run"

# SIGTERM ends a run promptly: a daemon that stops its hack waits for it, and a user would call a second prompt.
# The program needs a few milliseconds of its own; the rest is the scheduler's, and on a busy machine the
# signal's wake-up, the exit and the wait alone have taken half a second, so the limit is two seconds: a program
# that finished its game or its move before it looked at the signal would still miss it.
start=$EPOCHREALTIME
kill -TERM "$first"
wait "$first"; first_rc=$?
took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
((took <= 2000)) && [ "$first_rc" = 0 ] && pass "SIGTERM ended a run in $took ms" \
  || fail "SIGTERM took $took ms, exit code $first_rc"
kill -TERM "$second"; wait_exit "$second" 2
first_games=$(grep -c '^Тираж' "$work/left.out")
second_games=$(grep -c '^Тираж' "$work/right.out")
counted=$(head -1 "$work/program/setting/mfz.dat" | tr -d '\r')
if [ "$first_games" -gt 0 ] && [ "$second_games" -gt 0 ] && [ "$counted" = "$first_games" ]; then
  pass "both played ($first_games and $second_games games), only the first counted ($counted)"
else
  fail "games played $first_games and $second_games, the file counts $counted"
fi
cat "$work/left.err" "$work/right.err" | grep -v 'XDG_RUNTIME_DIR' | grep . && fail "the runs complained"

# --- An error has no box to stand in: it goes to standard error and the run goes on.
cp "$work/program/setting/mfz.dat" "$work/counted.dat"
printf '0\r\n0\r\n0\r\nfast\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"
open_window 200x150+10+10 000000
"$varnika" --window-id "$window" >/dev/null 2>"$work/broken.err" & broken=$!
pids+=($broken)
sleep 3
said=$(grep -v 'XDG_RUNTIME_DIR' "$work/broken.err")
if kill -0 "$broken" 2>/dev/null && [ "$said" = "Varnika: Could not convert variant of type (String) into type (Double)." ]; then
  pass "a failed start-up is one line on standard error, and the run stays"
else
  fail "a failed start-up: said \"$said\", running: $(kill -0 "$broken" 2>/dev/null && echo yes || echo no)"
fi
kill -TERM "$broken"; wait_exit "$broken" 2
cp "$work/counted.dat" "$work/program/setting/mfz.dat"

# --- Without XSCREENSAVER_WINDOW, --root draws into the root window itself.
"$varnika" --root >/dev/null 2>&1 & root_run=$!
pids+=($root_run)
sleep 3
import -window root "$work/root.png"
is_fur "$(pixel "$work/root.png" 2 765)" && pass "--root alone draws into the root window" \
  || fail "the root window shows $(pixel "$work/root.png" 2 765)"
kill -TERM "$root_run"; wait_exit "$root_run" 2

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
