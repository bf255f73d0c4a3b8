#!/usr/bin/env bash
# The program drawing into host windows far larger than any monitor (8000 x 8000 and 32767 x 32767, the largest
# an X window can be): it draws the table in the middle of the window and a plain surround around it, stays
# small in memory and cheap in CPU time while it plays, and follows the window as it grows and shrinks back to
# a normal size, where it paints exactly as it always did.
# Usage: hosted_large_test.sh path/to/varnika path/to/plain_window path/to/varnika_render path/to/screen_match
set -u
built=$1
plain_window=$2
render=$3
screen_match=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/screen_colours.sh
source "$(dirname "$0")/../support/screen_colours.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

# Resident memory a run may reach (it takes under 150 MB), and the CPU time it may use in a stretch of play
# (it takes well under 100 ms): far above both, and far below what it took when the window's size set the size
# of its pictures (at 8000 x 8000 it scaled the background anew at every move, 4 s of CPU time in 15 s and
# 590 MB; at 32767 x 32767, 6.5 s and 6.8 GB). CPU time is counted, not the clock: a busy machine gives the
# program less time, never more.
most_resident_kb=$((250 * 1024))
cpu_seconds=15
most_cpu_ms=1500

work=$(mktemp -d /tmp/varnika-hosted-large-test-XXXXXX)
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

# The program runs from a copy of its folder at the pace of 1500 ms, as the table painted offscreen has it: the
# first game lasts a minute or more, and the statistics captions stay as they are meanwhile.
mkdir -p "$work/program/setting" "$work/program/Models"
cp "$built" "$work/program/varnika"
cp "$(dirname "$built")"/Models/*.wav "$work/program/Models/"
printf '0\r\n0\r\n0\r\n1500\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$work/program/setting/mfz.dat"
varnika=$work/program/varnika

start_xvfb "$work/xvfb.log" 1024x768
export DISPLAY=:$number
# The plain colour the program fills a window with beyond what it draws.
surround=281104

# Starts a plain window with the geometry given; sets window to its id.
open_window() {
  coproc PLAIN { exec "$plain_window" "$1" 000000; }
  pids+=($PLAIN_PID)
  read -r -t 5 -u "${PLAIN[0]}" window || window=
}

# Ends the plain window's program, and with it the window.
close_window() {
  kill -TERM "$PLAIN_PID"
  wait "$PLAIN_PID" 2>/dev/null
}

# Starts the program into window $1, its standard error into $2; sets run to its id and waits for its first
# frame, seen from outside: the window stands at the screen's corner, black until the program paints into it
# (the table or the surround).
start_run() {
  "$varnika" --window-id "$1" >/dev/null 2>"$2" & run=$!
  pids+=($run)
  local i
  for ((i = 0; i < 300; i++)); do
    import -window root "$work/first.png" 2>/dev/null && [ "$(pixel "$work/first.png" 4 4)" != 000000 ] && return 0
    kill -0 "$run" 2>/dev/null || break
    sleep 0.2
  done
  fail "no first frame in $1: $(cat "$2")"
}

kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$run/status"; }
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$run/stat"; }

# The run's memory stays under the bound: its peak and what it holds now.
expect_small() {
  local peak now
  peak=$(kb VmHWM) now=$(kb VmRSS)
  if [ -n "$peak" ] && ((peak < most_resident_kb && now < most_resident_kb)); then
    pass "$1: resident $((now / 1024)) MB, peak $((peak / 1024)) MB"
  else
    fail "$1: resident ${now:-?} kB, peak ${peak:-?} kB (at most $most_resident_kb kB)"
  fi
}

# The CPU time the run uses in a stretch of play.
expect_cheap() {
  local before after used
  before=$(cpu_ms)
  sleep "$cpu_seconds"
  after=$(cpu_ms)
  used=$((after - before))
  if ((used <= most_cpu_ms)); then
    pass "$1: $used ms of CPU time in ${cpu_seconds} s of play"
  else
    fail "$1: $used ms of CPU time in ${cpu_seconds} s of play (at most $most_cpu_ms)"
  fi
}

# Moves the window so that its point $2,$3 stands in the middle of the screen, and takes a screenshot into $4.
look_at() {
  xdotool windowmove "$1" $((512 - $2)) $((384 - $3))
  sleep 1.5
  import -window root "$4"
}

# What a window of each size draws: the table alone in its middle, the largest within a 3840 x 2160 monitor's
# pixels (left, top, width and height).
declare -A drawn=([8000]="2337 2753 3325 2494" [32767]="14721 15136 3325 2494")

# Checks what window $1 of size $2 shows around the drawn part, and in its middle; $3 names the case.
expect_drawn() {
  local left top width height
  read -r left top width height <<<"${drawn[$2]}"
  look_at "$1" "$left" "$top" "$work/corner.png"
  local outside inside
  outside="$(pixel "$work/corner.png" 508 380) $(pixel "$work/corner.png" 516 380) $(pixel "$work/corner.png" 508 388)"
  inside=$(pixel "$work/corner.png" 516 388)
  if [ "$outside" = "$surround $surround $surround" ] && is_fur "$inside"; then
    pass "$3: the surround above and left of the table's top left corner, the background inside it"
  else
    fail "$3: around the table's top left corner $outside, inside it $inside"
  fi
  look_at "$1" $((left + width)) $((top + height)) "$work/corner.png"
  outside="$(pixel "$work/corner.png" 516 388) $(pixel "$work/corner.png" 508 388) $(pixel "$work/corner.png" 516 380)"
  inside=$(pixel "$work/corner.png" 508 380)
  if [ "$outside" = "$surround $surround $surround" ] && is_fur "$inside"; then
    pass "$3: the surround below and right of the table's bottom right corner, the background inside it"
  else
    fail "$3: around the table's bottom right corner $outside, inside it $inside"
  fi
  # The middle of the table is the ticket's (or the panel's, or a result window's over it).
  look_at "$1" $((left + width / 2)) $((top + height / 2)) "$work/middle.png"
  local middle
  middle=$(mean "$work/middle.png" 40x40+492+364)
  is_paper "$middle" && pass "$3: the ticket in the middle of the table ($middle)" \
    || fail "$3: the middle of the table shows $middle"
}

# Checks that window $1 at the top left of the screen, 1024 x 768, shows the table as painted offscreen.
expect_as_ever() {
  import -window root "$work/normal.png"
  QT_QPA_PLATFORM=offscreen "$render" "$work/expected.png" --host 1024x768 --run 2000 2>/dev/null
  if "$screen_match" "$work/normal.png" "$work/expected.png"; then
    pass "$2: 1024 x 768 shows the table as painted offscreen"
  else
    fail "$2: 1024 x 768 differs from the table painted offscreen"
  fi
}

# --- One run whose window grows past the bound, further, and back to a normal size.
open_window 1024x768+0+0
host=$window
start_run "$host" "$work/resized.err"
sleep 1
expect_as_ever "$host" "before growing"
xdotool windowsize "$host" 8000 8000
expect_drawn "$host" 8000 "grown to 8000 x 8000"
xdotool windowsize "$host" 32767 32767
expect_drawn "$host" 32767 "grown to 32767 x 32767"
xdotool windowsize "$host" 1024 768
xdotool windowmove "$host" 0 0
sleep 1.5
expect_as_ever "$host" "shrunk back"
expect_small "grown and shrunk"
kill -TERM "$run"
wait_exit "$run" 5
[ "$rc" = 0 ] || fail "the resized run ended with $rc"
grep -v -e 'XDG_RUNTIME_DIR' "$work/resized.err" | grep . && fail "the resized run complained"
close_window

# --- Runs started into each large window: memory and CPU time while they play, and what they show.
for size in 8000 32767; do
  open_window "${size}x${size}+0+0"
  start_run "$window" "$work/large.err"
  sleep 1
  expect_cheap "${size} x ${size}"
  expect_small "${size} x ${size}"
  expect_drawn "$window" "$size" "${size} x ${size}"
  expect_small "${size} x ${size}, moved about"
  kill -TERM "$run"
  wait_exit "$run" 5
  [ "$rc" = 0 ] || fail "the run into ${size} x ${size} ended with $rc"
  close_window
done

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
