#!/usr/bin/env bash
# The real program in a Wayland session: a headless sway of its own, the table full screen, the keys, clicks and
# movements that end it, the hidden cursor, the toolkit's choice of display server, and the settings dialog.
# Usage: wayland_test.sh path/to/varnika path/to/varnika_render path/to/screen_match path/to/virtual_pointer
set -u
built=$1
render=$2
screen_match=$3
virtual_pointer=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
# shellcheck source=../support/screen_colours.sh
source "$(dirname "$0")/../support/screen_colours.sh"

for tool in sway swaymsg grim wtype Xvfb xdotool setpriv useradd userdel awk convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/varnika-wayland-test-XXXXXX)
user=""
pids=()
cleanup() {
  local p
  # sway ends its helpers (swaybg) when asked to; killed, it would leave them to the user.
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
  sleep 0.2
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  # The user goes once the last of its processes has gone, which the system may take a moment over.
  if [ -n "$user" ]; then
    for ((i = 0; i < 50; i++)); do userdel "$user" 2>/dev/null && break; sleep 0.1; done
    id "$user" >/dev/null 2>&1 && userdel "$user"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# sway refuses to run as root: as root, the session belongs to a throwaway user made for this run.
if [ "$(id -u)" = 0 ]; then
  user=varnika-wl-$$
  useradd --system --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin --user-group "$user" \
    || { echo "FAIL: cannot make the user $user"; user=""; exit 1; }
fi
# A session of our own: its home (where the instance lock lives), its runtime folder, a writable copy of the
# program folder with known settings (pace 1500, the sound off, as the offscreen painting has them).
mkdir -m 700 "$work/home" "$work/runtime" "$work/runtime-x11"
# The user runs nothing from the checkout, which may stand in a folder closed to other users (root's home).
cp -r "$(dirname "$built")" "$work/program"
cp "$virtual_pointer" "$work/virtual_pointer"
printf '0\r\n0\r\n0\r\n1500\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"
[ -n "$user" ] && chown -R "$user:$user" "$work"
varnika=$work/program/varnika

# Runs a command as the session's user with nothing of this shell's environment but what is given:
# "${as_user[@]}" VAR=value... command. A plain command, so that $! of one started in the background is its own.
session=(HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8
         SDL_AUDIODRIVER=dummy)
if [ -n "$user" ]; then
  as_user=(setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session[@]}")
else
  as_user=(env -i "${session[@]}")
fi

# A headless sway with one output of 1280 x 800, a plain blue backdrop and no window borders; the outputs made
# later in the session are configured here too, upside down: a full-screen window alone on an output is handed to
# it directly (scanned out), and this headless sway's screenshots of such an output show the frame before it, its
# backdrop. Turned, the output composes the window as any other, which the program cannot tell. (The first
# output is composed anyway: the pointer's cursor is drawn on it.)
cat >"$work/sway.config" <<'EOF'
output HEADLESS-1 resolution 1280x800 position 0,0 bg #0000ff solid_color
output HEADLESS-2 resolution 1024x768 position 1280,0 bg #0000ff solid_color transform 180
output HEADLESS-3 resolution 800x600 position 2304,0 bg #0000ff solid_color transform 180
default_border none
default_floating_border none
xwayland disable
EOF
"${as_user[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.config" \
  >"$work/sway.log" 2>&1 &
pids+=($!)
wayland="" swaysock=""
for ((i = 0; i < 200; i++)); do
  wayland=$(cd "$work/runtime" && ls wayland-? 2>/dev/null | head -1)
  swaysock=$(ls "$work"/runtime/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$wayland" ] && [ -n "$swaysock" ] && break
  sleep 0.05
done
[ -n "$wayland" ] && [ -n "$swaysock" ] || { echo "FAIL: sway did not start"; cat "$work/sway.log"; exit 1; }
ask_sway() { "${as_user[@]}" SWAYSOCK="$swaysock" swaymsg "$@"; }
# Does a window of ours match these criteria?
window_matches() { ask_sway -q "[app_id=\"varnika\" $1] nop" 2>/dev/null; }

# An X display beside it, as XWayland gives a Wayland session: whatever the program shows there is not on the
# output.
xvfb_runner=("${as_user[@]}")
start_xvfb "$work/xvfb.log" 1024x768
x_window_of() { "${as_user[@]}" DISPLAY=:$number xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }

# A keyboard for the whole run, as a seat has in a real session. Each wtype brings a keyboard of its own that
# goes with it; a key it presses at once, while the first keyboard of the seat is still being announced, reaches
# the window as a key already down when the keyboard came, whose release the program rightly ignores (as it
# ignores the Return that started it from a terminal). This one waits ten minutes before its one key.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" wtype -s 600000 x &
pids+=($!)

# A mouse for the whole run too, resting on the middle of the output; pointer STEP moves or clicks it.
coproc POINTER { "${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$work/virtual_pointer" 1280 800; }
pids+=($POINTER_PID)
pointer() {
  local reply=""
  echo "$*" >&"${POINTER[1]}"
  read -r -t 5 -u "${POINTER[0]}" reply
  [ "$reply" = done ] || fail "pointer step '$*': ${reply:-no answer}"
}
pointer to 640 400

# Ends our child $1 if it is still running, so that a failure leaves the next start its instance lock.
stop() {
  kill -0 "$1" 2>/dev/null || return
  kill -TERM "$1"
  wait_exit "$1" 5
}

# Waits up to ten seconds for a window of ours that matches the criteria $1; false if none came.
wait_window() {
  local i
  for ((i = 0; i < 500; i++)); do
    window_matches "$1" && return 0
    sleep 0.02
  done
  return 1
}

# Types key $1 and waits up to two seconds for the program $2 to end; sets rc and took (milliseconds). Two
# seconds are still "at once" to a user, and leave a busy machine room to start the typing tool and pass the key
# through the compositor; the program's own part is milliseconds. The clicks and movements that end it have the
# same two seconds.
key_ends() {
  local start=${EPOCHREALTIME/./}
  "${as_user[@]}" WAYLAND_DISPLAY="$wayland" wtype -k "$1"
  wait_exit "$2" 2
  took=$(( (${EPOCHREALTIME/./} - start) / 1000 ))
}

# The screensaver in a Wayland session whose X display is XWayland's: the table over the whole output, the
# background stretched to every edge and every element where the layout puts it, the same as the table painted
# offscreen at that size; a key ends it at once, and nothing is said on standard error.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" DISPLAY=:$number "$varnika" /s >/dev/null 2>"$work/saver.err" &
saver=$!
pids+=($saver)
if wait_window 'title="^Varnika$" con_id=__focused__'; then
  pass "/s: the table's window has the keyboard"
  ask_sway -t get_tree | grep -q '"fullscreen_mode": 1' && pass "/s: the window is full screen" \
    || fail "/s: the window is not full screen"
  [ -z "$(x_window_of $saver)" ] && pass "/s: nothing on the X display" || fail "/s: a window on the X display"
  # The first game has begun: the statistics captions show its ticket bought.
  sleep 1.2
  mkdir -m 700 "$work/render-runtime"
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/render-runtime" "$render" "$work/expected.png" --size 1280x800 \
    --run 1000
  "${as_user[@]}" WAYLAND_DISPLAY="$wayland" grim "$work/shot.png"
  # VARNIKA_KEEP_SHOTS=folder keeps both pictures for a look.
  [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/shot.png" "$work/expected.png" "$VARNIKA_KEEP_SHOTS/"
  if "$screen_match" "$work/shot.png" "$work/expected.png"; then
    pass "/s: the screen shows the table as painted offscreen"
  else
    fail "/s: the screen differs from the table painted offscreen"
  fi
  key_ends space $saver
  [ "$rc" = 0 ] && pass "/s: a key ends it in $took ms with exit code 0" || fail "/s: a key left it $rc after $took ms"
else
  fail "/s: no focused window on the output"
fi
stop $saver
[ -s "$work/saver.err" ] && fail "/s: on standard error: $(cat "$work/saver.err")" || pass "/s: nothing on standard error"

# A key typed as soon as the window is there, before the first frame or the first game, is not lost.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$varnika" /s >/dev/null 2>"$work/early.err" &
saver=$!
pids+=($saver)
if wait_window 'con_id=__focused__'; then
  key_ends a $saver
  [ "$rc" = 0 ] && pass "early key: ends it in $took ms with exit code 0" || fail "early key: left it $rc after $took ms"
else
  fail "early key: no window"
fi
stop $saver
[ -s "$work/early.err" ] && fail "early key: on standard error: $(cat "$work/early.err")" \
  || pass "early key: nothing on standard error"

# The cursor over the table: on entering it the program gives the compositor a cursor of its own, a single
# pixel (the toolkit's blank cursor gave none, and the compositor's arrow stayed); and, though Wayland keeps no
# pointer in place, a click in the middle of the screen ends the screensaver, as on X11 where the pointer is held
# over the corner that takes the clicks.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" WAYLAND_DEBUG=1 "$varnika" /s >/dev/null 2>"$work/protocol.log" &
saver=$!
pids+=($saver)
if wait_window 'con_id=__focused__'; then
  sleep 1
  pointer by 5 5
  cursor=$(awk '
    /create_buffer\(new id wl_buffer@/ {
      match($0, /wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+/); split(substr($0, RSTART, RLENGTH), f, ", ")
      size[f[1]] = f[3] " x " f[4]
    }
    /wl_pointer@[0-9]+\.enter\(/ { entered = 1 }
    entered && cursor == "" && /-> wl_pointer@[0-9]+\.set_cursor\(/ {
      if (!match($0, /wl_surface@[0-9]+/)) { print "none"; exit }
      cursor = substr($0, RSTART, RLENGTH)
    }
    cursor != "" && index($0, "-> " cursor ".attach(wl_buffer@") {
      match($0, /wl_buffer@[0-9]+/); print size[substr($0, RSTART, RLENGTH)]; exit
    }' "$work/protocol.log")
  case "$cursor" in
    none | "1 x 1") pass "/s: the cursor over the table is hidden ($cursor)" ;;
    "") fail "/s: no cursor set over the table: the compositor's own stays" ;;
    *) fail "/s: the cursor over the table is $cursor" ;;
  esac
  start=${EPOCHREALTIME/./}
  pointer click
  wait_exit $saver 2
  took=$(( (${EPOCHREALTIME/./} - start) / 1000 ))
  [ "$rc" = 0 ] && pass "/s: a click in the middle ends it in $took ms with exit code 0" \
    || fail "/s: a click in the middle left it $rc after $took ms"
else
  fail "/s with the pointer: no window"
fi
stop $saver

# Mouse movement anywhere on the table runs the movement warning: four movements a lockout apart leave the
# screensaver running, the fifth ends it.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$varnika" /s >/dev/null 2>"$work/moves.err" &
saver=$!
pids+=($saver)
if wait_window 'con_id=__focused__'; then
  sleep 1
  for move in 1 2 3 4; do pointer by 7 5; sleep 0.2; done
  kill -0 $saver 2>/dev/null && pass "movement: four movements leave it running" || fail "movement: ended before the fifth"
  pointer by 7 5
  wait_exit $saver 2
  [ "$rc" = 0 ] && pass "movement: the fifth ends it with exit code 0" || fail "movement: the fifth left it $rc"
else
  fail "movement: no window"
fi
stop $saver
[ -s "$work/moves.err" ] && fail "movement: on standard error: $(cat "$work/moves.err")" \
  || pass "movement: nothing on standard error"

# The user's own choice of plugin wins: on the X display, not on the output.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" DISPLAY=:$number QT_QPA_PLATFORM=xcb "$varnika" /s >/dev/null 2>"$work/xcb.err" &
saver=$!
pids+=($saver)
for ((i = 0; i < 200; i++)); do [ -n "$(x_window_of $saver)" ] && break; sleep 0.05; done
[ -n "$(x_window_of $saver)" ] && pass "QT_QPA_PLATFORM=xcb: the window is on the X display" \
  || fail "QT_QPA_PLATFORM=xcb: no window on the X display"
window_matches "" && fail "QT_QPA_PLATFORM=xcb: a window on the Wayland output" \
  || pass "QT_QPA_PLATFORM=xcb: nothing on the Wayland output"
stop $saver
[ -s "$work/xcb.err" ] && fail "QT_QPA_PLATFORM=xcb: on standard error: $(cat "$work/xcb.err")" \
  || pass "QT_QPA_PLATFORM=xcb: nothing on standard error"

# X11 without Wayland, also where the login session calls itself Wayland but only an X display is given: the
# window is on the X display and nothing is said on standard error.
for session_type in x11 wayland; do
  "${as_user[@]}" XDG_RUNTIME_DIR="$work/runtime-x11" XDG_SESSION_TYPE=$session_type DISPLAY=:$number "$varnika" /s \
    >/dev/null 2>"$work/x11.err" &
  saver=$!
  pids+=($saver)
  for ((i = 0; i < 200; i++)); do [ -n "$(x_window_of $saver)" ] && break; sleep 0.05; done
  [ -n "$(x_window_of $saver)" ] && pass "DISPLAY alone, session $session_type: the window is on the X display" \
    || fail "DISPLAY alone, session $session_type: no window on the X display"
  stop $saver
  [ -s "$work/x11.err" ] && fail "DISPLAY alone, session $session_type: on standard error: $(cat "$work/x11.err")" \
    || pass "DISPLAY alone, session $session_type: nothing on standard error"
done

# The settings dialog: on the output alone, without the table it hides on a desktop that lets windows stand out
# of sight; it has the keyboard, and the compositor's close request ends the program.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$varnika" /c >/dev/null 2>"$work/dialog.err" &
dialog=$!
pids+=($dialog)
if wait_window 'title="^Настройки заставки$" con_id=__focused__'; then
  pass "/c: the settings dialog has the keyboard"
  sleep 0.3
  window_matches 'title="^Varnika$"' && fail "/c: the table is on the output" || pass "/c: the table is out of sight"
  ask_sway -q '[app_id="varnika"] kill'
  wait_exit $dialog 2
  [ "$rc" = 0 ] && pass "/c: a close request ends it with exit code 0" || fail "/c: a close request left it $rc"
else
  fail "/c: no settings dialog with the keyboard"
fi
stop $dialog
[ -s "$work/dialog.err" ] && fail "/c: on standard error: $(cat "$work/dialog.err")" || pass "/c: nothing on standard error"

# Two outputs: a second one made in the session, right of the first. The table stays on the first output, the
# second shows its mirror, no pixel of the backdrop shows on either, a third output plugged during the run is
# covered too, and a key ends it.
# (The outputs to come are configured with the first.)
ask_sway -q create_output
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$varnika" /s >/dev/null 2>"$work/outputs.err" &
saver=$!
pids+=($saver)
# The pixels of the backdrop's blue on output $1, as grim shows it.
backdrop_on() {
  "${as_user[@]}" WAYLAND_DISPLAY="$wayland" grim -o "$1" - >"$work/output.png"
  convert "$work/output.png" -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' -format '%[fx:round(mean*w*h)]' info:
}
# Waits up to $1 seconds until no output of those named shows the backdrop.
outputs_covered_within() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000)) output left
  shift
  while ((${EPOCHREALTIME/./} < deadline)); do
    left=0
    for output in "$@"; do left=$((left + $(backdrop_on "$output"))); done
    [ "$left" = 0 ] && return 0
    sleep 0.2
  done
  return 1
}
if wait_window 'con_id=__focused__'; then
  if outputs_covered_within 10 HEADLESS-1 HEADLESS-2; then
    pass "two outputs: both covered"
  else
    fail "two outputs: $(backdrop_on HEADLESS-1) + $(backdrop_on HEADLESS-2) pixels of the backdrop show"
  fi
  "${as_user[@]}" WAYLAND_DISPLAY="$wayland" grim -o HEADLESS-2 "$work/second.png"
  [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/second.png" "$VARNIKA_KEEP_SHOTS/wayland-second-output.png"
  # The mirror shows the table of 1280 x 800 fitted to 1024 x 768: the ticket's paper under the middle.
  is_paper "$(mean "$work/second.png" 60x30+300+560)" && pass "two outputs: the second shows the table's ticket"     || fail "two outputs: no ticket on the second output"
  window_matches 'title="^Varnika$" con_id=__focused__' && pass "two outputs: the table keeps the keyboard"     || fail "two outputs: the table lost the keyboard"
  ask_sway -q create_output
  outputs_covered_within 10 HEADLESS-3 && pass "a third output plugged during the run: covered"     || fail "a third output plugged during the run: $(backdrop_on HEADLESS-3) pixels of the backdrop show"
  key_ends Escape $saver
  [ "$rc" = 0 ] && pass "two outputs: a key ends it with exit code 0" || fail "two outputs: a key left it $rc"
else
  fail "two outputs: no window"
fi
stop $saver

# Movements over the second output count as over the table: the pointer goes to the corner of the layout, then
# onto the second output (the focus follows it there, as sway's does by default); once the count of those
# movements has lapsed, four movements there leave the screensaver running and the fifth ends it.
"${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$varnika" /s >/dev/null 2>>"$work/outputs.err" &
saver=$!
pids+=($saver)
focused_output() {
  ask_sway -t get_workspaces | python3 -c 'import json, sys; print(next(w["output"] for w in json.load(sys.stdin) if w["focused"]))'
}
if wait_window 'con_id=__focused__'; then
  outputs_covered_within 10 HEADLESS-2 || fail "movement over the second output: not covered"
  pointer by -4000 -4000
  pointer by 1500 300
  # The movements that brought it there are forgotten after three seconds without one.
  sleep 3.5
  [ "$(focused_output)" = HEADLESS-2 ] && pass "movement over the second output: the pointer is there" \
    || fail "movement over the second output: the pointer is over $(focused_output)"
  for move in 1 2 3 4; do pointer by 7 5; sleep 0.2; done
  kill -0 $saver 2>/dev/null && pass "movement over the second output: four movements leave it running" \
    || fail "movement over the second output: ended before the fifth"
  pointer by 7 5
  wait_exit $saver 2
  [ "$rc" = 0 ] && pass "movement over the second output: the fifth ends it with exit code 0" \
    || fail "movement over the second output: the fifth left it $rc"
else
  fail "movement over the second output: no window"
fi
stop $saver
[ -s "$work/outputs.err" ] && fail "two outputs: on standard error: $(cat "$work/outputs.err")" \
  || pass "two outputs: nothing on standard error"

echo "$failures failures"
[ "$failures" = 0 ]
