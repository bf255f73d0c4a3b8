#!/usr/bin/env bash
# varnika.scr under Wine on a virtual display, as Windows starts a screensaver: the preview ends at once, the
# screensaver covers the screen and holds the hidden cursor, a second start in any mode ends at once, the
# configure modes show the settings dialog, whose OK keeps an unchanged file byte for byte, and a key ends the
# screensaver.
# Usage: scr_modes_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
wine_setup "$1"
scratch_program modes
dialog_title="Настройки заставки"

# The preview ends at once with exit code 0 and shows nothing.
run_counting_maps /p 1234
[ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "/p 1234: exit code 0, no window" || fail "/p 1234: exit code $rc, $maps windows mapped"

# The screensaver: a window over the whole screen, the cursor held in (10,10)-(20,20).
start_scr /s
saver=$pid
if wait_full_screen "$saver" 20 >/dev/null; then
  pass "/s: a window covers the screen"
else
  fail "/s: no window over the whole screen (windows: $(for w in $(windows_of "$saver"); do geometry_of "$w"; done))"
fi
sleep 1
expect_pointer_held /s

# While it runs, a second start in any mode ends at once with exit code 0 and shows nothing.
for args in "/s" "/S" "/c" "" "/c:1234" "/p 1234"; do
  # shellcheck disable=SC2086
  run_counting_maps $args
  [ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "second start '$args' refused" || fail "second start '$args': exit code $rc, $maps windows mapped"
done

# A key ends the screensaver with exit code 0.
if kill -0 "$saver" 2>/dev/null; then
  xdotool key space
  wait_exit "$saver" 5
  [ "$rc" = 0 ] && pass "/s: a key ends it with exit code 0" || fail "/s: after a key: $rc"
  [ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
else
  wait_exit "$saver" 1
  fail "/s: ended by itself with $rc"
fi

# The configure modes show the settings dialog; OK, clicked, writes back what the dialog read, so that a file
# the dialog can show as it is stays the same byte for byte, its lines past the seventh included.
write_settings "$settings" 5 50 60 2500 1 RUB 12 "not ours" $'\xcd\xe5 \xed\xe0\xf8\xe0'
cp "$settings" "$work/before.dat"
for args in "/c" "" "/c:1234"; do
  # shellcheck disable=SC2086
  start_scr $args
  dialog=$pid
  if w=$(wait_window_named "$dialog" "$dialog_title" 20); then
    pass "'$args': the dialog \"$dialog_title\" is shown"
    sleep 0.5
    click_dialog_ok "$w"
    wait_exit "$dialog" 10
    [ "$rc" = 0 ] && pass "'$args': OK ends it with exit code 0" || fail "'$args': after OK: $rc"
    cmp -s "$settings" "$work/before.dat" && pass "'$args': OK kept the file byte for byte" \
      || fail "'$args': OK changed the file: $(od -c "$settings" | head -5)"
  else
    fail "'$args': no dialog; windows: $(for v in $(windows_of "$dialog"); do xdotool getwindowname "$v"; done)"
  fi
  kill -KILL "$dialog" 2>/dev/null
  wait "$dialog" 2>/dev/null
  cp "$work/before.dat" "$settings"
done

finish
