# The unhappy paths of the screensaver as a user meets them, shared by the Linux and the Windows test of them: a
# failure at the start, a prize that cannot be credited, saves that fail at the fastest pace and a failure in the
# settings dialog each show their box above every window of the program, in the middle of the screen; Return
# answers it, the program lives on, and a key or two end the screensaver. At the fastest pace the first key ends it.
# Sourced after x_display.sh, once the platform's driver has defined, besides pass and fail, windows_of and titled:
#   fresh_program NAME  a scratch program folder; sets `folder` and `settings` (its setting/mfz.dat)
#   start_program ARGS  starts it in the background; sets `pid`; standard error goes to $work/err.log

# A window of the program that is neither the table nor a box: a result window or the dialog.
is_other_window() { ! titled Varnika "$1" && ! spans_screen "$1"; }

# Waits up to $2 seconds for a window of process $1 for which the command after them holds; prints its id.
wait_window_that() {
  local pid=$1 deadline=$((${EPOCHREALTIME/./} + $2 * 1000000)) w
  shift 2
  while ((${EPOCHREALTIME/./} < deadline)); do
    for w in $(windows_of "$pid"); do "$@" "$w" && { echo "$w"; return 0; }; done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# The place of window $1 among the root window's children as the server stacks them, the topmost first (as
# xwininfo lists them).
stacking_place() { xwininfo -root -children | awk -v id="$(printf '0x%x' "$1")" '$1 == id {print NR; exit}'; }

# Checks that box $2 of process $1 is seen: above every other window of the program, in the middle of the
# screen, and drawn (a light face in a screenshot, where the table is dark fur and a result window cream).
expect_box_seen() {
  local label=$1 pid=$2 box=$3 w place other covered="" X Y WIDTH HEIGHT SCREEN WINDOW
  place=$(stacking_place "$box")
  for w in $(windows_of "$pid"); do
    [ "$w" = "$box" ] && continue
    other=$(stacking_place "$w")
    [ -n "$other" ] && [ -n "$place" ] && [ "$other" -lt "$place" ] && covered="$covered $w"
  done
  [ -n "$place" ] && [ -z "$covered" ] && pass "$label: the box stands above every window of the program" \
    || fail "$label: the box ($place) is under$(for w in $covered; do printf ' %s "%s" at %s' "$w" "$(xdotool getwindowname "$w")" "$(xdotool getwindowgeometry "$w" | tr -s ' \n' ' ')"; done)"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
  ((cx > 462 && cx < 562 && cy > 334 && cy < 434)) && pass "$label: the box is in the middle of the screen" \
    || fail "$label: the box's middle is at $cx,$cy"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/box.png" 2>/dev/null
  local grey
  grey=$(convert "$work/box.png" -colorspace Gray -format '%[fx:int(100*mean)]' info: 2>/dev/null)
  [ "${grey:-0}" -ge 60 ] && pass "$label: a screenshot shows the box ($grey % light)" \
    || fail "$label: a screenshot shows ${grey:-nothing} % light where the box is"
}

# Return answers box $3 of process $2; the program goes on.
expect_return_answers() {
  local label=$1 pid=$2 box=$3 i
  xdotool key Return
  for ((i = 0; i < 100; i++)); do windows_of "$pid" | grep -qx "$box" || break; sleep 0.05; done
  windows_of "$pid" | grep -qx "$box" && fail "$label: Return did not answer the box" || pass "$label: Return answers the box"
  kill -0 "$pid" 2>/dev/null && pass "$label: the program lives on" || fail "$label: answering the box ended the program"
}

# At most $3 keys end process $2 with exit code 0, each given two seconds.
expect_keys_end() {
  local label=$1 pid=$2 most=$3 keys
  for ((keys = 1; keys <= most; keys++)); do
    xdotool key space
    wait_exit "$pid" 2
    [ "$rc" != running ] && break
  done
  if [ "$rc" = 0 ]; then
    pass "$label: $keys key(s) end the screensaver"
  else
    fail "$label: after $most keys: $rc"
    [ "$rc" = running ] && { kill -KILL "$pid"; wait "$pid" 2>/dev/null; }
  fi
}

# One error path of the screensaver: the box of process $pid, seen, answered, then two keys at most end it.
expect_error_path() {
  local label=$1 box
  if box=$(wait_window_that "$pid" "${2:-30}" is_error_box); then
    pass "$label: the error box \"$(xdotool getwindowname "$box")\" shows"
    expect_box_seen "$label" "$pid" "$box"
    expect_return_answers "$label" "$pid" "$box"
    expect_keys_end "$label" "$pid" 2
  else
    fail "$label: no error box; windows: $(for w in $(windows_of "$pid"); do xdotool getwindowname "$w"; done | tr '\n' '|')"
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  fi
}

# The seven lines given, CR LF after each, into the settings file; RUB stands for "руб" in Windows-1251.
settings_lines() {
  local line
  : >"$settings"
  for line in "$@"; do
    [ "$line" = RUB ] && line=$'\xf0\xf3\xe1'
    printf '%s\r\n' "$line" >>"$settings"
  done
}

run_error_paths() {
  local what i
  # A failure at the start: the engine stands, the table stays with its box above it.
  for what in missing folder letters large; do
    fresh_program "start-$what"
    case $what in
      missing) rm "$settings" ;;
      folder) rm "$settings"; mkdir "$settings" ;;
      letters) settings_lines 0 0 0 fast 1 RUB 10 ;;
      large) head -c 1100000 /dev/zero | tr '\0' '1' >"$settings" ;;
    esac
    start_program /s
    expect_error_path "start-up ($what)"
  done

  # A prize that cannot be credited: the first win brings the box, the games go on behind it.
  fresh_program credit
  settings_lines 0 lots 0 1 0 RUB 10
  start_program /s
  expect_error_path "a failed credit" 120

  # Saves that fail at every game, at the fastest pace: the folder of the settings file is taken away under it.
  fresh_program saves
  settings_lines 0 0 0 1 0 RUB 10
  start_program /s
  if wait_window_that "$pid" 30 spans_screen >/dev/null; then
    sleep 1
    mv "$settings" "$settings.kept"
    mkdir "$settings"
    local box i
    if box=$(wait_window_that "$pid" 60 is_error_box); then
      # The games go on behind the box, each failing its save again: those go to the error line, and the result
      # windows that come meanwhile stay under the box.
      for ((i = 0; i < 300; i++)); do grep -q 'Cannot create file' "$work/err.log" && break; sleep 0.05; done
      grep -q 'Cannot create file' "$work/err.log" && pass "failing saves: a repeat went to the error line" \
        || fail "failing saves: no repeat on the error line"
      wait_window_that "$pid" 10 is_other_window >/dev/null
      expect_box_seen "failing saves" "$pid" "$box"
      expect_return_answers "failing saves" "$pid" "$box"
      expect_keys_end "failing saves" "$pid" 2
    else
      fail "failing saves: no error box"
      kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    fi
  else
    fail "failing saves: no table"
  fi

  # A failure in the settings dialog: its help text is missing.
  fresh_program dialog
  rm "$folder/setting/Help.rtf"
  start_program /c
  local box dialog
  if box=$(wait_window_that "$pid" 30 is_error_box); then
    expect_box_seen "the dialog's failure" "$pid" "$box"
    expect_return_answers "the dialog's failure" "$pid" "$box"
    dialog=$(wait_window_that "$pid" 5 titled "Настройки заставки") && pass "the dialog's failure: the dialog stays" \
      || fail "the dialog's failure: no dialog after the box"
  else
    fail "the dialog's failure: no error box"
  fi
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

  # At the fastest pace, with no failure, the first key ends the screensaver, whatever stands: three starts, two
  # keys while a result window stands and one between.
  for i in 1 2 3; do
    fresh_program "pace-$i"
    settings_lines 0 0 0 1 0 RUB 10
    start_program /s
    if [ "$i" = 2 ]; then
      wait_window_that "$pid" 30 spans_screen >/dev/null && sleep 1.5
    elif ! wait_window_that "$pid" 60 is_other_window >/dev/null; then
      fail "pace 1, start $i: no result window"
    fi
    expect_keys_end "pace 1, start $i" "$pid" 1
  done
}
