# A virtual X display for the tests that run a real program on one, and the waits they share. Sourced by a
# script that remembers its background processes in the array `pids` and kills them at exit.

# Starts Xvfb on a free display number with a screen of SIZE (WIDTHxHEIGHT, 24 bits a pixel) and any further
# arguments of Xvfb's, its output going to LOG; sets `number` to the display's number and adds the server to
# `pids`. A command in the array `xvfb_runner`, when one is set, runs it (as another user, say). A server that
# does not come up within ten seconds fails the test.
# Usage: start_xvfb LOG SIZE [XVFB ARGUMENTS...]
start_xvfb() {
  local log=$1 size=$2 fd
  shift 2
  # Xvfb writes the number it chose to this descriptor once it listens, so no number is guessed and none taken.
  exec {fd}<> <(:)
  "${xvfb_runner[@]}" Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset "$@" >"$log" 2>&1 &
  pids+=($!)
  if ! read -r -t 10 -u "$fd" number; then
    echo "FAIL: Xvfb did not start"
    cat "$log"
    exit 1
  fi
  exec {fd}>&-
}

# Waits up to $2 seconds for our child $1 to end; sets rc to its exit code, or to "running". The limit is
# kept by the clock, not by a count of naps, which a loaded machine stretches.
wait_exit() {
  local pid=$1 deadline=$((${EPOCHREALTIME/./} + $2 * 1000000))
  while ((${EPOCHREALTIME/./} < deadline)); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; return; fi
    sleep 0.02
  done
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; return; fi
  rc=running
}

# Sends the pointer to the middle, both corners and into the square, and checks each time that it is held in the
# ten-pixel square at (10,10), as a screensaver holds it; each result through the caller's pass and fail, named
# by LABEL. SETTLE is how long the server is given to move it back.
# Usage: expect_pointer_held LABEL [SETTLE]
expect_pointer_held() {
  local label=$1 settle=${2:-0.2} target X Y
  for target in "500 400" "0 0" "1023 767" "15 15"; do
    # shellcheck disable=SC2086
    xdotool mousemove $target
    sleep "$settle"
    eval "$(xdotool getmouselocation --shell)"
    if [ "$X" -ge 10 ] && [ "$X" -le 19 ] && [ "$Y" -ge 10 ] && [ "$Y" -le 19 ]; then
      pass "$label: pointer sent to $target stays at $X,$Y"
    else
      fail "$label: pointer sent to $target reached $X,$Y"
    fi
  done
}

# Whether window $1 covers the whole of a screen of 1024 x 768.
spans_screen() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width/{w=$NF} /Height/{h=$NF} END{exit !(w == 1024 && h == 768)}'
}

# Whether window $1 is an error box of ours: titled "Varnika", as the table is, but smaller than the screen.
is_error_box() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = Varnika ] && ! spans_screen "$1"; }
