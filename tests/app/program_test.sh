#!/usr/bin/env bash
# The real program on a virtual X display: the three modes, the single instance, the cursor, and the signals.
# Usage: program_test.sh path/to/varnika (beside it the setting folder of the build)
set -u
built=$1
close_request=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

work=$(mktemp -d /tmp/varnika-program-test-XXXXXX)
chmod 700 "$work"
# The home folder keeps the instance lock: a private one meets no other program's lock. The session's runtime
# folder, which Qt wants, plays no part in it.
export HOME=$work
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM
# A silent sound device: the machines that run this have no sound card, and the test needs none.
export SDL_AUDIODRIVER=dummy
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program runs from a copy of its folder, so that no test touches the build's statistics.
mkdir -p "$work/program/setting" "$work/program/Models" "$work/bare"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")/setting/mfz.dat" "$work/program/setting/"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
cp "$built" "$work/bare/varnika"
varnika=$work/program/varnika

# A display of our own, 1024 x 768, on a free number.
start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number

# Waits for a viewable window of process $1; prints its id.
find_window() {
  local pid=$1 i w
  for ((i = 0; i < 100; i++)); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do echo "$w"; return; done
    sleep 0.05
  done
}

# Waits for a viewable window of process $1 that is not the full screen (its error box); prints its id.
find_error_box() {
  local pid=$1 i v
  find_window "$pid" >/dev/null
  for ((i = 0; i < 60; i++)); do
    for v in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xwininfo -id "$v" | awk '/Width/{print $NF}')" != 1024 ] && { echo "$v"; return; }
    done
    sleep 0.05
  done
}

# Starts the program with the arguments given and waits for its end; sets rc to its exit code and maps to
# the number of windows it mapped on the display meanwhile.
run_counting_maps() {
  xev -root -event substructure >"$work/xev.log" 2>&1 &
  local xev=$!
  sleep 0.3
  "$varnika" "$@" &
  wait_exit $! 3
  sleep 0.3
  kill "$xev" 2>/dev/null; wait "$xev" 2>/dev/null
  maps=$(grep -c '^MapNotify' "$work/xev.log")
}

# Preview mode ends at once, with exit code 0, and draws nothing.
run_counting_maps /p 1234
[ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "/p 1234: exit code 0, no window" || fail "/p 1234: exit code $rc, $maps windows mapped"

# Screensaver mode: a borderless window over the whole screen, the cursor kept in (10,10)-(20,20).
"$varnika" /S &
saver=$!
pids+=($saver)
w=$(find_window $saver)
if [ -z "$w" ]; then
  fail "/S: no window"
else
  geometry=$(xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x","y","w","h}')
  [ "$geometry" = "0,0,1024,768" ] && pass "/S: window covers the screen" || fail "/S: window at $geometry"
fi
sleep 0.5
expect_pointer_held /S 0.1

# A second start, in any mode, ends at once with exit code 0 and shows nothing, whether or not the daemon that
# starts it gives it a session's runtime folder.
for args in "/s" "/c" "" "/p 1234"; do
  run_counting_maps $args
  [ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "second start '$args' refused" || fail "second start '$args': exit code $rc, $maps windows mapped"
done
unset XDG_RUNTIME_DIR
run_counting_maps /s 2>/dev/null
export XDG_RUNTIME_DIR=$work/runtime
[ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "second start without a runtime folder refused" || fail "second start without a runtime folder: exit code $rc, $maps windows mapped"

# Sends signal $1 to the screensaver $2: it ends the way a termination request does, with exit code 0, and
# gives the pointer back.
ends_on_signal() {
  kill -"$1" "$2"
  wait_exit "$2" 5
  [ "$rc" = 0 ] && pass "/s: SIG$1 ends with exit code 0" || fail "/s: SIG$1 gave $rc"
  xdotool mousemove 600 500
  sleep 0.1
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "600,500" ] && pass "pointer free after SIG$1" || fail "pointer still held at $X,$Y after SIG$1"
}
ends_on_signal TERM $saver

# SIGHUP, the end of a login session, ends it the same way.
"$varnika" /s &
saver=$!
pids+=($saver)
find_window $saver >/dev/null
sleep 0.3
ends_on_signal HUP $saver

# The sound library comes in with the first sound: with the sound off it is never loaded, with it on the
# first moves bring it.
cp "$work/program/setting/mfz.dat" "$work/mfz.dat.saved"
for sound in 0 1; do
  printf '0\r\n0\r\n0\r\n300\r\n%s\r\n\xf0\xf3\xe1\r\n10\r\n' "$sound" >"$work/program/setting/mfz.dat"
  "$varnika" /S &
  player=$!
  pids+=($player)
  sleep 3
  grep -q 'libSDL2' "/proc/$player/maps" && loaded=yes || loaded=no
  kill -TERM $player
  wait_exit $player 5
  expected=no
  [ "$sound" = 1 ] && expected=yes
  [ "$loaded" = "$expected" ] && pass "sound line '$sound': SDL loaded: $loaded" || fail "sound line '$sound': SDL loaded: $loaded"
done
cp "$work/mfz.dat.saved" "$work/program/setting/mfz.dat"

# A key ends the screensaver.
"$varnika" /s &
saver=$!
pids+=($saver)
w=$(find_window $saver)
sleep 0.3
xdotool key space
wait_exit $saver 5
[ "$rc" = 0 ] && pass "/s: a key ends it with exit code 0" || fail "/s: a key gave $rc"

# Without its settings file the engine cannot start: the error box says why and is answered with the keyboard;
# with no game started, mouse movement and a single click do nothing, and a double click ends the screensaver.
"$work/bare/varnika" /s &
saver=$!
pids+=($saver)
box=$(find_error_box $saver)
if [ -n "$box" ] && [ "$(xdotool getwindowname "$box")" = "Varnika" ]; then
  pass "bare /s: the error box titled Varnika is shown"
else
  fail "bare /s: no error box"
fi
xdotool key Return
sleep 0.3
for target in "300 300" "12 12" "600 100" "18 11" "700 700" "500 500"; do xdotool mousemove $target; sleep 0.15; done
xdotool click 1
sleep 0.3
if kill -0 $saver 2>/dev/null; then pass "bare /s: movements and a click before the first game do not end it"; else fail "bare /s: ended by movement or a click"; fi
xdotool click --repeat 2 --delay 80 1
wait_exit $saver 5
[ "$rc" = 0 ] && pass "bare /s: a double click ends it with exit code 0" || fail "bare /s: a double click gave $rc"

# A FIFO in place of the settings file holds nothing up: the error box comes, and SIGTERM ends the program.
mkdir -p "$work/fifo/setting"
cp "$built" "$work/fifo/varnika"
mkfifo "$work/fifo/setting/mfz.dat"
"$work/fifo/varnika" /s &
saver=$!
pids+=($saver)
box=$(find_error_box $saver)
[ -n "$box" ] && pass "FIFO settings file: the error box is shown" || fail "FIFO settings file: no error box"
kill -TERM $saver
wait_exit $saver 5
[ "$rc" = 0 ] && pass "FIFO settings file: SIGTERM ends it with exit code 0" || fail "FIFO settings file: SIGTERM gave $rc"

# Settings mode: the dialog, and nothing else, is on screen; a new start is refused meanwhile.
# "-reverse" is also an option of the toolkit's: the mode still sees "-reverse" first, not the "/p" after it.
for args in "" "/c" "/c:1234" "-s" "-reverse /p"; do
  "$varnika" $args &
  dialog=$!
  pids+=($dialog)
  w=$(find_window $dialog)
  sleep 0.3
  names=$(for v in $(xdotool search --onlyvisible --pid $dialog 2>/dev/null); do xdotool getwindowname "$v"; done)
  if echo "$names" | grep -qx "Настройки заставки"; then pass "'$args': settings dialog shown"; else fail "'$args': windows shown: $names"; fi
  "$varnika" /s &
  wait_exit $! 3
  [ "$rc" = 0 ] && pass "'$args': screensaver refused while the dialog is open" || fail "'$args': second start gave $rc"
  kill -TERM $dialog
  wait_exit $dialog 5
  [ "$rc" = 0 ] && pass "'$args': SIGTERM ends the dialog with exit code 0" || fail "'$args': SIGTERM gave $rc"
done

# "Применить" saves, ends this run and starts a new one that shows the dialog again.
printf '5\r\n50\r\n60\r\n2500\r\n1\r\n\xf0\xf3\xe1\r\n12\r\n' >"$work/program/setting/mfz.dat"
cp "$(dirname "$built")"/setting/Help.rtf "$(dirname "$built")"/setting/number.txt "$work/program/setting/"
"$varnika" /c &
dialog=$!
pids+=($dialog)
w=$(find_window $dialog)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove $((X + 248 + 44)) $((Y + 304 + 12)) click 1
wait_exit $dialog 5
[ "$rc" = 0 ] && pass "Apply: this run ends with exit code 0" || fail "Apply: this run gave $rc"
again=""
for ((i = 0; i < 100; i++)); do
  again=$(pgrep -x -f "$varnika" | head -1)
  [ -n "$again" ] && break
  sleep 0.05
done
if [ -n "$again" ]; then
  pids+=($again)
  names=""
  for ((i = 0; i < 60; i++)); do
    names=$(for v in $(xdotool search --onlyvisible --pid "$again" 2>/dev/null); do xdotool getwindowname "$v"; done)
    echo "$names" | grep -qx "Настройки заставки" && break
    sleep 0.05
  done
  echo "$names" | grep -qx "Настройки заставки" && pass "Apply: the new run shows the dialog" || fail "Apply: the new run shows: $names"
  kill -TERM "$again"
else
  fail "Apply: no new run started"
fi
[ "$(od -An -c "$work/program/setting/mfz.dat" | tr -d ' \n')" = "5\r\n50\r\n60\r\n2500\r\n1\r\n360363341\r\n12\r\n" ] \
  && pass "Apply: the file holds the dialog's values" || fail "Apply: the file holds $(od -c "$work/program/setting/mfz.dat")"

# Windows of process $1 that are viewable and narrower than the screen (result windows and boxes), with
# their names: "id name" per line.
small_windows() {
  local v
  for v in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xwininfo -id "$v" | awk '/Width/{print $NF}')" != 1024 ] && echo "$v $(xdotool getwindowname "$v")"
  done
}

# A result window: with no window manager the keyboard comes back to the table after it, and a close request
# (what a window manager sends on Alt+F4) does not close it before its time is up.
printf '0\r\n0\r\n0\r\n50\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"
"$varnika" /s &
saver=$!
pids+=($saver)
find_window $saver >/dev/null
result=""
for ((i = 0; i < 300; i++)); do
  result=$(small_windows $saver | awk 'NR == 1 {print $1}')
  [ -n "$result" ] && break
  sleep 0.05
done
if [ -z "$result" ]; then
  fail "pace 50: no result window within 15 s"
else
  opened=${EPOCHREALTIME/./}
  "$close_request" "$result"
  sleep 1
  small_windows $saver | grep -q "^$result " && pass "a close request leaves the result window up" \
    || fail "a close request closed the result window"
  while small_windows $saver | grep -q "^$result "; do sleep 0.05; done
  closed=$(( (${EPOCHREALTIME/./} - opened) / 1000 ))
  [ "$closed" -ge 1500 ] && pass "the result window closed by its timer, after $closed ms" \
    || fail "the result window closed after $closed ms"
  sleep 1
  xdotool key space
  wait_exit $saver 5
  [ "$rc" = 0 ] && pass "a key after a result window ends the screensaver" || fail "a key after a result window: $rc"
fi

# A save that fails at every game: one error box at a time, above the table, the later failures on standard
# error while the games go on; Return answers the box, and then a key ends the screensaver.
"$varnika" /s 2>"$work/stderr.log" &
saver=$!
pids+=($saver)
main=$(find_window $saver)
sleep 1
mv "$work/program/setting/mfz.dat" "$work/mfz.dat.kept"
mkdir "$work/program/setting/mfz.dat"
for ((i = 0; i < 600; i++)); do
  [ "$(grep -c 'Cannot create file' "$work/stderr.log")" -ge 2 ] && break
  sleep 0.05
done
boxes=$(small_windows $saver | awk '$2 == "Varnika" {print $1}')
later=$(grep -c '^Varnika: Cannot create file .*mfz\.dat: Is a directory\.$' "$work/stderr.log")
[ "$(echo "$boxes" | grep -c .)" = 1 ] && [ "$later" -ge 2 ] \
  && pass "one error box while $later more failed saves went to standard error" \
  || fail "error boxes: $(echo $boxes), lines on standard error: $later"
box=$(echo "$boxes" | head -1)
if [ -n "$box" ]; then
  owner=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '{print $NF}')
  [ -n "$owner" ] && [ "$((owner))" = "$main" ] && pass "the error box stands above the table" \
    || fail "the error box is transient for '$owner', not the table $main"
  # Return goes to the box when no result window stands over it.
  while small_windows $saver | grep -qv ' Varnika$'; do sleep 0.05; done
  xdotool key Return
  for ((i = 0; i < 40; i++)); do small_windows $saver | grep -q "^$box " || break; sleep 0.05; done
  small_windows $saver | grep -q "^$box " && fail "Return did not answer the error box" || pass "Return answers the error box"
fi
kill -0 $saver 2>/dev/null && pass "answering the box does not end the screensaver" || fail "answering the box ended it"
sleep 0.5
xdotool key space
wait_exit $saver 5
[ "$rc" = 0 ] && pass "after the box a key ends the screensaver" || fail "after the box a key gave $rc"
rmdir "$work/program/setting/mfz.dat"
mv "$work/mfz.dat.kept" "$work/program/setting/mfz.dat"

# The lock goes with the process: after a kill, the next start runs.
"$varnika" /s &
saver=$!
find_window $saver >/dev/null
kill -KILL $saver; wait $saver 2>/dev/null
"$varnika" /s &
saver=$!
pids+=($saver)
w=$(find_window $saver)
[ -n "$w" ] && pass "a start after a killed instance runs" || fail "a start after a killed instance was refused"
kill -TERM $saver; wait_exit $saver 5

echo "$failures failures"
[ "$failures" = 0 ]
