# Running the Windows build's programs under Wine on a virtual X display, for the black-box tests of varnika.scr:
# a private scratch folder, a display of 1024 x 768, the build's Wine prefix served by one wineserver for the
# whole test, scratch copies of the program folder, and the waits and looks at windows those tests share.
# Sourced; then `wine_setup BUILD` (the Windows build folder) starts it all, and the exit cleans it up.
# Needs Xvfb, xdotool and x11-utils (scripts/install-deps.sh windows installs them). With `wine_display=xorg` set
# before wine_setup, the display is a real X server instead, whose monitors the test makes and unmakes (root only).

# shellcheck source=x_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"
# shellcheck source=dummy_xorg.sh
source "$(dirname "${BASH_SOURCE[0]}")/dummy_xorg.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# Ends the test with its verdict.
finish() {
  echo "$failures failures"
  [ "$failures" = 0 ]
  exit
}

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
work=$(mktemp -d /tmp/varnika-wine-test-XXXXXX)
chmod 700 "$work"
pids=()
server_started=""
# Our programs go first, then the server, which takes with it whatever Wine started for them (its desktop and
# services), and only this prefix's server: other prefixes' Wine runs are left alone.
# A real X server goes last, asked to end, so that it leaves no lock of its display behind.
xorg_server=""
wine_cleanup() {
  local p
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "$server_started" ] && "$wineserver" -k 2>/dev/null
  [ -n "$server_started" ] && "$wineserver" -w 2>/dev/null
  if [ -n "$xorg_server" ]; then
    kill -TERM "$xorg_server" 2>/dev/null
    wait_exit "$xorg_server" 5
    [ "$rc" = running ] && { kill -KILL "$xorg_server"; wait "$xorg_server" 2>/dev/null; }
  fi
  rm -rf "$work"
}
trap wine_cleanup EXIT
trap 'exit 1' INT TERM HUP

# Starts the display and the server for the Windows build in folder $1: its prefix ($1/wine, which
# scripts/build-windows.sh makes once; a scratch copy of it when `wine_scratch_prefix` is set) and its program
# folder ($1/program). The display is 1024x768, or the size given as $2 (Xvfb's only).
wine_setup() {
  build=$1
  screen_size=${2:-1024x768}
  export WINEPREFIX=$build/wine WINEDEBUG=-all
  # Wine's own dialogs (a missing Mono or Gecko) would stand on the screen and wait for an answer.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: no Wine prefix in $WINEPREFIX (scripts/build-windows.sh makes it)"; exit 1; }
  # A build of the core alone has no program yet: the test is not run, and ctest lists it as skipped.
  [ -f "$build/program/varnika.scr" ] || { echo "SKIP: no program at $build/program/varnika.scr"; exit 77; }
  # A test that changes the prefix (installs into it) works on a scratch copy of it, which goes with the test.
  if [ -n "${wine_scratch_prefix:-}" ]; then
    cp -a "$WINEPREFIX" "$work/wine"
    export WINEPREFIX=$work/wine
  fi
  if [ "${wine_display:-}" = xorg ]; then
    screen_size=1024x768
    start_dummy_xorg "$work"
    xorg_server=${pids[-1]}
    unset 'pids[-1]'
  else
    start_xvfb "$work/xvfb.log" "$screen_size"
  fi
  export DISPLAY=:$number
  # One server for every program the test starts, kept while none runs, so that each start after the first
  # costs a process and not a Wine.
  "$wineserver" -p
  server_started=yes
}

# Serves what the test starts from now on from a scratch prefix whose screen has $1 dots an inch: the build's
# prefix's registry copied with the number changed, its drive C: shared. The build's prefix itself never changes, so
# a test that fails leaves nothing to restore. The server of the prefix before is ended.
use_dpi() {
  local dpi=$1 scratch=$work/prefix-$1
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$scratch"
  mkdir -p "$scratch/dosdevices"
  # The timestamp too, or Wine would take the prefix for an old one and update it.
  cp "$build/wine/"*.reg "$build/wine/.update-timestamp" "$scratch/"
  ln -s "$build/wine/drive_c" "$scratch/drive_c"
  ln -s ../drive_c "$scratch/dosdevices/c:"
  ln -s / "$scratch/dosdevices/z:"
  # Both places Wine keeps it: the user's Wine font settings and the current hardware profile's fonts.
  sed -i "s/\"LogPixels\"=dword:[0-9a-f]*/\"LogPixels\"=dword:$(printf '%08x' "$dpi")/" "$scratch/user.reg" \
    "$scratch/system.reg"
  grep -q "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$scratch/system.reg" ||
    { echo "FAIL: the prefix $build/wine keeps no LogPixels to change"; exit 1; }
  export WINEPREFIX=$scratch
  "$wineserver" -p
}

# A scratch copy of the build's program folder named $1 under the scratch folder; sets `program` to its
# varnika.scr and `settings` to its setting/mfz.dat.
scratch_program() {
  rm -rf "${work:?}/$1"
  cp -r "$build/program" "$work/$1"
  program=$work/$1/varnika.scr
  settings=$work/$1/setting/mfz.dat
}

# Starts `program` under Wine in the background with the arguments given, its standard output and error in
# $work/out.log and $work/err.log; sets `pid` to its process, which is the Windows process itself.
start_scr() {
  "$wine" "$program" "$@" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  pids+=("$pid")
}

# Runs `program` with the arguments after the first, waiting up to $1 seconds for its end; sets rc to its exit
# code, or to "running" (and kills it) when it did not end in time.
run_scr() {
  local limit=$1
  shift
  start_scr "$@"
  wait_exit "$pid" "$limit"
  [ "$rc" = running ] && { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
}

# Windows mapped on the display while a start with the arguments given ran to its end (up to 10 s; Wine's own
# start takes a second or two): sets rc and maps.
run_counting_maps() {
  xev -root -event substructure >"$work/xev.log" 2>&1 &
  local xev=$!
  sleep 0.3
  run_scr 10 "$@"
  sleep 0.3
  kill "$xev" 2>/dev/null
  wait "$xev" 2>/dev/null
  maps=$(grep -c '^MapNotify' "$work/xev.log")
}

# The visible windows of process $1, one id a line.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }

# Whether the deadline $1 (microseconds since the epoch) is still ahead.
before() { ((${EPOCHREALTIME/./} < $1)); }
# The deadline $1 seconds from now.
deadline_in() { echo $((${EPOCHREALTIME/./} + $1 * 1000000)); }

# Waits up to $2 seconds for a visible window of process $1 of which the command that follows them holds, given
# the window's id last; prints its id.
wait_window_where() {
  local pid=$1 deadline w
  deadline=$(deadline_in "$2")
  shift 2
  while before "$deadline"; do
    for w in $(windows_of "$pid"); do
      "$@" "$w" && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Whether window $2's title is exactly $1.
titled() { [ "$(xdotool getwindowname "$2" 2>/dev/null)" = "$1" ]; }

# Waits up to $3 seconds for a visible window of process $1 whose title is exactly $2; prints its id.
wait_window_named() { wait_window_where "$1" "$3" titled "$2"; }

# Waits up to $2 seconds for an error box of process $1; prints its id.
wait_error_box() { wait_window_where "$1" "$2" is_error_box; }

# Waits up to $3 seconds for the window $2 of process $1 to go from the screen; false if it stays.
wait_window_gone() {
  local pid=$1 window=$2 deadline
  deadline=$(deadline_in "$3")
  while before "$deadline"; do
    windows_of "$pid" | grep -qx "$window" || return 0
    sleep 0.1
  done
  return 1
}

# Clicks the button of the message box $1 of process $2, the one button in the middle of its bottom row, and
# waits up to 5 seconds for the box to go; false if it stays.
click_box_button() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
  wait_window_gone "$2" "$1" 5
}

# Where the client area of window $1, of $2 x $3 pixels, stands on the screen: "x y". The window on the display
# is the client area alone when a window manager would frame it, and the whole window with the frame and title
# bar Wine draws itself when none is to: the frame's width is what the window is wider by on each side, and the
# title bar the rest of what it is taller by.
client_origin() {
  local X Y WIDTH HEIGHT SCREEN WINDOW side
  eval "$(xdotool getwindowgeometry --shell "$1")"
  side=$(((WIDTH - $2) / 2))
  echo "$((X + side)) $((Y + HEIGHT - $3 - side))"
}

# Clicks the middle of the settings dialog's button at ($2,$3), 89 x 25, in the client area of window $1.
click_dialog_button() {
  local x y
  read -r x y < <(client_origin "$1" 535 333)
  xdotool mousemove $((x + $2 + 44)) $((y + $3 + 12)) click 1
}

# Clicks the settings dialog's OK, at (24,304).
click_dialog_ok() { click_dialog_button "$1" 24 304; }

# Whether window $1 covers the whole screen.
covers_screen() { [ "$(geometry_of "$1")" = "0,0,${screen_size/x/,}" ]; }

# Waits up to $2 seconds for a visible window of process $1 that covers the whole screen; prints its id.
wait_full_screen() { wait_window_where "$1" "$2" covers_screen; }

# Where window $1 is on the screen and its size: "x,y,width,height".
geometry_of() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x","y","w","h}'
}

# Waits up to $2 seconds for line 0 of the settings file $1 (the games played) to reach $3.
wait_games() {
  local file=$1 games=$3 deadline
  deadline=$(deadline_in "$2")
  while before "$deadline"; do
    [ "$(head -n 1 "$file" 2>/dev/null | tr -d '\r')" -ge "$games" ] 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# A settings file of the seven lines given, each followed by CR LF, written to $1; "руб" is written in
# Windows-1251 wherever a line holds "RUB".
write_settings() {
  local file=$1 line
  shift
  : >"$file"
  for line in "$@"; do
    [ "$line" = RUB ] && line=$'\xf0\xf3\xe1'
    printf '%s\r\n' "$line" >>"$file"
  done
}
