#!/usr/bin/env bash
# varnika.scr under Wine from a program folder the user may not write into, as under Program Files: the
# statistics go to %APPDATA%\Varnika\setting\mfz.dat of the Wine user, a copy of the installed file made at
# the first start, and the installed file stays as it was.
# Root may write anywhere, and Wine running as root too, so the folder is made read-only for everybody with a
# read-only bind mount; without the right to mount, the test cannot be run (exit code 77).
# Usage: scr_appdata_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
wine_setup "$1"
scratch_program installed
folder=$(dirname "$program")
write_settings "$settings" 0 0 0 1 0 RUB 10
cp "$settings" "$work/installed.dat"

mounted=""
appdata_copy=""
# The programs go before the mount, which they hold while they run from it.
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "$mounted" ] && { umount "$folder" 2>/dev/null || umount -l "$folder"; }
  [ -n "$appdata_copy" ] && rm -rf "$appdata_copy"
  wine_cleanup
}
trap cleanup EXIT
if ! mount --bind "$folder" "$folder" 2>"$work/mount.log"; then
  echo "SKIP: cannot mount the program folder read-only: $(cat "$work/mount.log")"
  exit 77
fi
mounted=yes
mount -o remount,bind,ro "$folder" 2>>"$work/mount.log" || { echo "SKIP: cannot remount read-only: $(cat "$work/mount.log")"; exit 77; }
touch "$folder/setting/probe" 2>/dev/null && { echo "FAIL: the read-only folder took a file"; exit 1; }

# The Wine user's roaming application data, where the copy goes; a copy left by an earlier run would hide
# whether this one makes it.
user=$(id -un)
appdata=$WINEPREFIX/drive_c/users/$user/AppData/Roaming
own=$appdata/Varnika/setting/mfz.dat
appdata_copy=$appdata/Varnika
rm -rf "$appdata_copy"

start_scr /s
saver=$pid
wait_games "$own" 40 1 && pass "a game counted in the user's copy" || fail "no game counted in $own"
xdotool key space
wait_exit "$saver" 5
[ "$rc" = 0 ] && pass "a key ends it with exit code 0" || fail "after a key: $rc"
[ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
cmp -s "$settings" "$work/installed.dat" && pass "the installed file is unchanged" \
  || fail "the installed file is now $(od -c "$settings" | head -3)"
games=$(head -n 1 "$own" 2>/dev/null | tr -d '\r')
[ "$(tail -n +4 "$own" 2>/dev/null | od -An -c)" = "$(tail -n +4 "$work/installed.dat" | od -An -c)" ] \
  && pass "the copy keeps the installed settings ($games games counted)" || fail "the copy's settings differ: $(od -c "$own" | head -4)"

# The dialog reads and writes the user's copy too: OK keeps it byte for byte.
cp "$own" "$work/own.dat"
start_scr /c
dialog=$pid
if w=$(wait_window_named "$dialog" "Настройки заставки" 20); then
  sleep 0.5
  click_dialog_ok "$w"
  wait_exit "$dialog" 10
  [ "$rc" = 0 ] && cmp -s "$own" "$work/own.dat" && pass "the dialog's OK keeps the user's copy" \
    || fail "the dialog's OK: exit $rc, the copy now $(od -c "$own" | head -3)"
else
  fail "no dialog"
fi

finish
