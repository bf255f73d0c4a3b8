#!/usr/bin/env bash
# The X11 screensaver daemon runs the installed program as one of its hacks: activated, the table shows in the
# daemon's window; deactivated, the program is gone within two seconds; its games count in the user's own file,
# and the installed one stays as it was. The daemon refuses to run as root, so a throwaway user runs it.
# Usage: xscreensaver_test.sh path/to/build
set -u
build=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shellcheck source=../support/screen_colours.sh
source "$(dirname "$0")/../support/screen_colours.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to make a throwaway user"; exit 77; }
work=$(mktemp -d /tmp/varnika-xscreensaver-test-XXXXXX)
chmod 755 "$work"
user=vxs$(tr -dc 'a-z0-9' </dev/urandom | head -c 8)
pids=()
cleanup() {
  pkill -KILL -u "$user" 2>/dev/null
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  userdel -r "$user" >/dev/null 2>&1
  [ -n "${VARNIKA_KEEP_SCREENSHOT:-}" ] && cp "$work/active.png" "$VARNIKA_KEEP_SCREENSHOT" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
useradd --create-home --shell /bin/sh "$user" || { echo "FAIL: cannot make a user"; exit 1; }
home=$(getent passwd "$user" | cut -d: -f6)

# Installed by root into a prefix the user cannot write, as a package would; the fastest pace, so that games
# end within seconds.
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
hack=$prefix/libexec/xscreensaver/varnika
[ -x "$hack" ] || { echo "FAIL: no hack at $hack"; exit 1; }
installed=$prefix/lib/varnika/setting/mfz.dat
printf '0\r\n0\r\n0\r\n1\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$installed"
cp "$installed" "$work/installed.dat"

start_xvfb "$work/xvfb.log" 1280x1024 -ac
export DISPLAY=:$number

# The user's own data folder, where the statistics go; the daemon's list holds the program alone.
data=$home/data
cat >"$home/.xscreensaver" <<CONFIG
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	"Varnika"  $hack --root \\n
CONFIG
chown "$user:" "$home/.xscreensaver"
as_user() {
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_DATA_HOME="$data" \
    SDL_AUDIODRIVER=dummy "$@"
}
as_user xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done

as_user xscreensaver-command -activate >/dev/null 2>&1
# Live programs of the user, not zombies: a user id freed by an earlier run may come back with its unreaped
# hacks still listed under it.
live_programs() { ps -u "$user" -o pid=,stat=,comm= | awk '$3 == "varnika" && $2 !~ /^Z/ { print $1 }'; }
running=
for ((i = 0; i < 100; i++)); do running=$(live_programs) && [ -n "$running" ] && break; sleep 0.1; done
[ -n "$running" ] && pass "activated, the daemon runs the program (pid $running)" || fail "the daemon did not run the program"
sleep 12
import -window root "$work/active.png"
# 1280 x 1024 takes the 1024 x 768 table at 1.25, centred from y = 32: the fur at the screen's corners, and the
# ticket's area (design 300,420 to 740,680, under the panel, the chips or a result window, all of them light).
corners=""
for xy in "2 2" "1277 2" "2 1021" "1277 1021"; do
  # shellcheck disable=SC2086
  corners="$corners $(pixel "$work/active.png" $xy)"
done
fur_corners=1
for c in $corners; do is_fur "$c" || fur_corners=0; done
ticket=$(mean "$work/active.png" "550x325+375+557")
[ $fur_corners = 1 ] && is_paper "$ticket" && pass "the table shows in the daemon's window (corners$corners, ticket area $ticket)" \
  || fail "no table on screen (corners$corners, ticket area $ticket)"

# An ended hack whose daemon process has gone too waits a moment to be reaped; only a live one counts.
alive() { [ -n "$(live_programs)" ]; }
elapsed_ms() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
# The program has two seconds from the daemon's deactivation: prompt to a user, and room for a busy machine to
# run the command, the daemon and the program's end in turn (the program's own part is milliseconds; a hack that
# ignored the daemon's signal would run on for the ten seconds watched). A deactivation that the daemon itself let pass (it
# still says the screen is blanked) is sent again, and the second starts afresh then; that is the daemon's
# affair, reported but no failure of ours.
answers=""
took=""
for attempt in 1 2 3; do
  answers="$answers [$(as_user xscreensaver-command -deactivate 2>&1 | tr '\n' ' ')]"
  start=$EPOCHREALTIME
  while alive && (($(elapsed_ms "$start") < 10000)); do
    sleep 0.02
    if (($(elapsed_ms "$start") > 2000)) && as_user xscreensaver-command -time 2>&1 | grep -q "screen blanked since"; then
      echo "note: the daemon still blanks the screen after deactivation $attempt; sending it again"
      continue 2
    fi
  done
  took=$(elapsed_ms "$start")
  break
done
if [ -n "$took" ] && ((took <= 2000)); then
  pass "deactivated, the program ended in $took ms"
else
  fail "the program ended only after ${took:-over 2000} ms (started as $running, live now: $(live_programs | xargs); the daemon answered:$answers)"
fi

counted=$(head -1 "$data/varnika/setting/mfz.dat" 2>/dev/null | tr -d '\r')
[ -n "$counted" ] && [ "$counted" -gt 0 ] && pass "its $counted games count in the user's file" \
  || fail "the user's file counts \"$counted\" games"
cmp -s "$installed" "$work/installed.dat" && pass "the installed file is unchanged" || fail "the installed file changed"

if [ $failures -ne 0 ]; then
  # The daemon's own account of what it launched and killed; the program's lines are in it too.
  grep -v '^Тираж' "$work/daemon.log" | tail -40
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
