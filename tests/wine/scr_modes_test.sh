#!/usr/bin/env bash
# varnika.scr under Wine on a virtual display, as Windows starts a screensaver: the preview ends at once, the
# screensaver covers the screen and holds the hidden cursor, a second start in any mode ends at once, the
# configure modes show the settings dialog, whose OK keeps an unchanged file byte for byte, and a key ends the
# screensaver. Copied alone, without the folders it needs beside it, it says so in one box.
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

# varnika.scr copied alone into a folder (into System32, as users do): every mode but the preview shows one box
# titled "Varnika" on top, naming by its full path each folder missing beside it; Return answers it and the
# program ends with exit code 1, as any start that fails. Cases: name | arguments | the folders copied beside it.
while IFS='|' read -r name args beside; do
  rm -rf "$work/lone"
  mkdir "$work/lone"
  cp "$build/program/varnika.scr" "$work/lone/"
  for folder in $beside; do cp -r "$build/program/$folder" "$work/lone/"; done
  program=$work/lone/varnika.scr
  # shellcheck disable=SC2086
  start_scr $args
  lone=$pid
  if box=$(wait_window_named "$lone" Varnika 20); then
    pass "$name: the box \"Varnika\" is shown"
    sleep 0.5
    import -window root "$work/lone.png"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    read -r colours light < <(convert "$work/lone.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage \
      -format '%k %[fx:mean > 0.5]\n' info:)
    [ "$colours" -gt 8 ] && [ "$light" = 1 ] && pass "$name: the screenshot shows the box ($colours colours)" \
      || fail "$name: the box's place on the screen shows $colours colours, light: $light"
    xdotool key Return
    wait_window_gone "$lone" "$box" 5 && pass "$name: Return answers the box" || fail "$name: the box stays after Return"
  else
    fail "$name: no box titled Varnika; windows: $(for v in $(windows_of "$lone"); do xdotool getwindowname "$v"; done)"
  fi
  wait_exit "$lone" 5
  [ "$rc" = 1 ] && pass "$name: then it ends with exit code 1" || fail "$name: after the box: $rc"
  [ "$rc" = running ] && { kill -KILL "$lone"; wait "$lone" 2>/dev/null; }
  # The box's words are written to standard error too, where the test can read them.
  for folder in setting Models; do
    # The folder as Windows names it, on Wine's drive Z:, the root of this system.
    full="Z:$(tr / '\\' <<<"$work/lone/$folder")"
    if [[ " $beside " == *" $folder "* ]]; then
      grep -qF "$full" "$work/err.log" && fail "$name: the box names $folder, which is there: $(cat "$work/err.log")"
    else
      grep -qF "$full" "$work/err.log" && pass "$name: the box names the missing $full" \
        || fail "$name: the box does not name $full: $(cat "$work/err.log")"
    fi
  done
  grep -qF "must stay in the folder it was installed or unzipped with" "$work/err.log" \
    && pass "$name: the box says where the program must stay" || fail "$name: the box says: $(cat "$work/err.log")"
done <<'CASES'
alone, /s|/s|
alone, no argument||
beside setting but no Models, /c:1234|/c:1234|setting
CASES

# The preview of a lone copy ends quietly, as ever.
run_counting_maps /p 1234
[ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "alone, /p 1234: exit code 0, no window" || fail "alone, /p 1234: exit code $rc, $maps windows mapped"

finish
