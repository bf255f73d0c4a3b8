#!/usr/bin/env bash
# The real program with sound files that are no sound effect, or the longest there may be, on virtual X displays
# with SDL's dummy driver. A wave said to be at 100 Hz and 16 MiB of 8-bit samples at 4 kHz bring the error box,
# with the program's memory small. The longest sounds allowed, rewritten on the disk all the while so that they
# are decoded again and again, keep the draw at its pace: at pace 500 by the move caption, at the fastest pace by
# the games finished beside a run with the sound off. And SIGTERM ends the program promptly, within a second of
# the signal, while a box for such a file stands and while a sound is being decoded. The time is taken from the
# signal to the end, so that a busy machine's slow start counts for nothing, and it is the middle one of five
# starts, so that a stall or two of the whole machine (other programs' work) do not decide.
# Usage: sound_files_program_test.sh path/to/varnika path/to/make_wave path/to/screen_changes
set -u
built=$1
make_wave=$2
screen_changes=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

work=$(mktemp -d /tmp/varnika-sound-files-XXXXXX)
chmod 700 "$work"
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work/xvfb-a.log" 1024x768
display_a=$number
start_xvfb "$work/xvfb-b.log" 1024x768
display_b=$number

# The largest memory a program may have taken with any sound: the table's pictures and the toolkit take some
# 100 MB, two sounds at the largest 32 MiB, and a decoding under way a little more.
most_memory_kb=$((400 * 1024))

# The largest sounds allowed: 16 MiB of 192 kHz 32-bit stereo (slow to decode), and 95 s at 44.1 kHz (the longest).
"$make_wave" "$work/slow.wav" 192000 2 32 $((((16 << 20) - 44) / 8))
"$make_wave" "$work/longest.wav" 44100 1 16 $(((16 << 20) / 4))
# No sound effect: a megabyte said to be at 100 Hz, and 16 MiB of 8-bit samples at 4 kHz.
"$make_wave" "$work/100hz.wav" 100 1 8 $((1 << 20))
"$make_wave" "$work/4khz.wav" 4000 1 8 $(((16 << 20) - 44))

# A copy of the program folder with the settings given, and a home (where the single-instance lock lives) and a
# runtime folder of its own. Usage: prepare NAME PACE SOUND; sets `folder`.
prepare() {
  folder=$work/$1
  cp -r "$(dirname "$built")" "$folder"
  printf '0\r\n0\r\n0\r\n%s\r\n%s\r\n\xf0\xf3\xe1\r\n10\r\n' "$2" "$3" >"$folder/setting/mfz.dat"
  mkdir -m 700 "$folder/home" "$folder/runtime"
}

# Starts the screensaver of `folder` on display $1; sets `pid`.
start() {
  HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime DISPLAY=:$1 "$folder/varnika" /s >"$folder/stdout" 2>"$folder/stderr" &
  pid=$!
  pids+=("$pid")
}

# Whether process $1 shows an error box on display $2.
shows_box() {
  local w
  for w in $(DISPLAY=:$2 xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    DISPLAY=:$2 is_error_box "$w" && return 0
  done
  return 1
}

# Waits up to $3 seconds for process $1 to show an error box on display $2.
wait_box() {
  local deadline=$((${EPOCHREALTIME/./} + $3 * 1000000))
  while ((${EPOCHREALTIME/./} < deadline)); do
    shows_box "$1" "$2" && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Process $1's peak resident memory (kB) and the CPU it has used (ms).
memory_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ms() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$1/stat"; }

# Whether process $1 is decoding a sound now: its decoder's thread is there only while it has work. Builtins only,
# so that a look takes a fraction of a millisecond.
decoding() {
  local comm name
  for comm in /proc/"$1"/task/*/comm; do
    read -r name 2>/dev/null <"$comm" && [ "$name" = "sound decoder" ] && return 0
  done
  return 1
}

# Waits up to $2 seconds for process $1 to be decoding.
wait_decoding() {
  local deadline=$((${EPOCHREALTIME/./} + $2 * 1000000))
  while ((${EPOCHREALTIME/./} < deadline)); do
    decoding "$1" && return 0
    sleep 0.002
  done
  return 1
}

# SIGTERM to process $2, timed from the signal to the end, which must come with exit code 0; sets `ms`.
end_by_signal() {
  local name=$1 pid=$2 before after rc
  before=$EPOCHREALTIME
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  after=$EPOCHREALTIME
  ms=$(((${after/./} - ${before/./}) / 1000))
  [ "$rc" = 0 ] || fail "$name: exit code $rc after SIGTERM"
}

# The middle of the times, in ms, within a second: what a user still calls prompt. The program's own part is a
# few tens of ms; with every core busy the middle has reached 77 ms and single ends 115 ms, the scheduler's
# wake-ups of the signalled program and of this shell's wait, so a tenth of a second would be a coin toss there.
# Usage: expect_quick_ends NAME MS...
expect_quick_ends() {
  local name=$1 middle
  shift
  middle=$(printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p")
  if ((middle <= 1000)); then
    pass "$name: SIGTERM to exit in $* ms, the middle $middle ms"
  else
    fail "$name: SIGTERM to exit in $* ms, the middle $middle ms"
  fi
}

expect_small() {
  local name=$1 pid=$2 kb
  kb=$(memory_kb "$pid")
  echo "$name: peak memory $((kb / 1024)) MB, CPU $(cpu_ms "$pid") ms"
  ((kb <= most_memory_kb)) && pass "$name: peak memory $((kb / 1024)) MB" || fail "$name: peak memory $((kb / 1024)) MB"
}

# Files that are no sound effect: the first hit brings the box, and the program stays small while it stands.
for bad in 100hz 4khz; do
  times=()
  for round in 1 2 3 4 5; do
    prepare "$bad$round" 1 1
    cp "$work/$bad.wav" "$folder/Models/02.wav"
    start "$display_a"
    if wait_box "$pid" "$display_a" 60; then
      if [ "$round" = 1 ]; then
        pass "$bad: the error box shows"
        sleep 2
        expect_small "$bad" "$pid"
      fi
    else
      fail "$bad: no error box"
    fi
    end_by_signal "$bad" "$pid"
    times+=("$ms")
    [ -s "$folder/stderr" ] && fail "$bad: standard error: $(cat "$folder/stderr")"
  done
  expect_quick_ends "$bad, the box up" "${times[@]}"
done

# The largest sounds there may be, rewritten on the disk ten times a second so that each sound opened after a
# change is judged and decoded anew. Usage: keep_changing FOLDER; sets `changer`.
keep_changing() {
  local models=$1/Models
  cp "$work/slow.wav" "$models/01.wav"
  cp "$work/longest.wav" "$models/02.wav"
  (while :; do touch "$models/01.wav" "$models/02.wav"; sleep 0.1; done) &
  changer=$!
  pids+=("$changer")
}

# Pace 500: the move caption "Ход: N" at (832, 544) changes once a move, at the pace.
prepare changing500 500 1
keep_changing "$folder"
start "$display_a"
program=$pid
DISPLAY=:$display_a "$screen_changes" 832 544 100 24 14 >"$folder/moves.txt"
rate=$(awk '/^per second:/ { print $3 }' "$folder/moves.txt")
if awk -v rate="$rate" 'BEGIN { exit !(rate * 500 >= 850 && rate * 500 <= 1050) }'; then
  pass "changing500: $rate moves a second at pace 500"
else
  fail "changing500: $rate moves a second at pace 500"
fi
shows_box "$program" "$display_a" && fail "changing500: an error box"
expect_small changing500 "$program"
end_by_signal changing500 "$program"
kill "$changer"
[ -s "$folder/stderr" ] && fail "changing500: standard error: $(cat "$folder/stderr")"

# The fastest pace: as many games with those sounds as beside them with the sound off, at the same time.
prepare off 1 0
start "$display_b"
off=$pid
prepare changing1 1 1
keep_changing "$folder"
start "$display_a"
on=$pid
sleep 20
shows_box "$on" "$display_a" && fail "changing1: an error box"
expect_small changing1 "$on"
end_by_signal changing1 "$on"
end_by_signal off "$off"
kill "$changer"
games_on=$(wc -l <"$work/changing1/stdout")
games_off=$(wc -l <"$work/off/stdout")
if ((games_off >= 3 && games_on >= games_off - 1)); then
  pass "fastest pace: $games_on games with the changing sounds, $games_off with the sound off"
else
  fail "fastest pace: $games_on games with the changing sounds, $games_off with the sound off"
fi

# SIGTERM while the decoder works on the largest sounds, which change as before: its thread is there only while
# it has work.
times=()
for round in 1 2 3 4 5; do
  prepare "decoding$round" 1 1
  keep_changing "$folder"
  start "$display_a"
  wait_decoding "$pid" 30 || fail "decoding: no decoder seen in 30 s"
  end_by_signal decoding "$pid"
  times+=("$ms")
  kill "$changer"
done
expect_quick_ends "decoding" "${times[@]}"

echo "$failures failures"
[ "$failures" = 0 ]
