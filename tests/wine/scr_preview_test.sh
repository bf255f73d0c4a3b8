#!/usr/bin/env bash
# varnika.scr in the Screen Saver settings page's little monitor, as Windows starts it there: "/p <window>" plays
# in a window of its own inside a window of 152 x 112 (a stand-in for the page's, tests/wine/preview_pane.cpp)
# without counting; the screensaver and the dialog that the page starts beside it run; the preview ends with the
# window; a handle of no window ends it at once; and "/c:<window>" stands the settings dialog over that window,
# modal and centred on it.
# Usage: scr_preview_test.sh BUILD PANE   (the Windows build folder and the stand-in's executable)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
pane_program=$2
wine_setup "$1"
scratch_program preview
dialog_title="Настройки заставки"
# The fastest pace, so that the preview plays whole games within seconds.
write_settings "$settings" 0 0 0 1 0 RUB 10
cp "$settings" "$work/before.dat"

# Waits up to $3 seconds for the file $1 to hold the text $2.
wait_line() {
  local deadline
  deadline=$(deadline_in "$3")
  while before "$deadline"; do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# --- A handle of no window, of 0, or no number: the preview ends at once with exit code 0 and shows nothing.
for args in "/p 0" "/p abc" "/p 1234" "/P 1234" "/p"; do
  # shellcheck disable=SC2086
  run_counting_maps $args
  [ "$rc" = 0 ] && [ "$maps" = 0 ] && pass "'$args': exit code 0, no window" || fail "'$args': exit code $rc, $maps windows mapped"
done

# --- The pane: its handle in decimal, and its window on the display.
coproc PANE { exec "$wine" "$pane_program"; }
pane_pid=$PANE_PID
pids+=("$pane_pid")
read -r -t 20 -u "${PANE[0]}" pane_handle || pane_handle=
pane_window=$(wait_window_named "$pane_pid" "Preview pane" 20) || pane_window=
if [ -z "$pane_handle" ] || [ -z "$pane_window" ]; then
  fail "the pane did not come up (handle '$pane_handle', window '$pane_window')"
  finish
fi
# Asks the pane whether it takes input; prints 1 or 0.
pane_enabled() {
  local answer
  echo enabled >&"${PANE[1]}"
  read -r -t 5 -u "${PANE[0]}" answer && echo "${answer#enabled }"
}
# The windows inside the pane, one "CLASS WIDTHxHEIGHT VISIBLE" a line.
pane_children() {
  local line
  echo children >&"${PANE[1]}"
  while read -r -t 5 -u "${PANE[0]}" line && [ "$line" != end ]; do
    echo "${line#child }"
  done
}

# --- The preview: a window of its own inside the pane, over its whole client area, and none on the desktop.
# Wine paints no window of one process into another's (the pane's pixels stay its own), so what the preview
# draws is tested with a host in the same process (tests/win32/preview_window_system_test.cpp).
"$wine" "$program" /p "$pane_handle" >"$work/preview.out" 2>"$work/preview.err" &
preview=$!
pids+=("$preview")
deadline=$(deadline_in 20)
children=""
while before "$deadline" && kill -0 "$preview" 2>/dev/null; do
  children=$(pane_children)
  [ -n "$children" ] && break
  sleep 0.2
done
[ "$children" = "VarnikaPreview 152x112 1" ] && pass "the preview shows a window of 152 x 112 inside the pane" \
  || fail "the pane holds: '$children'"
wait_line "$work/preview.out" "Тираж 1:" 30 && pass "the preview plays" || fail "the preview played no game in 30 s"
[ -z "$(windows_of "$preview")" ] && pass "the preview maps no window of its own on the display" \
  || fail "the preview mapped windows: $(windows_of "$preview")"

# --- The settings dialog that the page starts with its window, beside the preview: modal over the pane and
# centred on it; the pane takes input again once it is gone.
start_scr "/c:$pane_handle"
dialog=$pid
if w=$(wait_window_named "$dialog" "$dialog_title" 20); then
  pass "'/c:<pane>': the dialog is shown beside the preview"
  IFS=, read -r px py pw ph < <(geometry_of "$pane_window")
  IFS=, read -r dx dy dw dh < <(geometry_of "$w")
  off_x=$(((dx + dw / 2) - (px + pw / 2)))
  off_y=$(((dy + dh / 2) - (py + ph / 2)))
  ((${off_x#-} <= 3 && ${off_y#-} <= 3)) && pass "the dialog is centred on the pane (off by $off_x,$off_y)" \
    || fail "the dialog at $dx,$dy ${dw}x$dh is not centred on the pane at $px,$py ${pw}x$ph"
  [ "$(pane_enabled)" = 0 ] && pass "the pane takes no input while the dialog stands" || fail "the pane is enabled under the dialog"
  sleep 0.5
  click_dialog_button "$w" 120 304
  wait_exit "$dialog" 10
  [ "$rc" = 0 ] && pass "'/c:<pane>': \"Отмена\" ends it with exit code 0" || fail "'/c:<pane>': after \"Отмена\": $rc"
  [ "$(pane_enabled)" = 1 ] && pass "the pane takes input again after \"Отмена\"" || fail "the pane stays disabled"
else
  fail "'/c:<pane>': no dialog; windows: $(for v in $(windows_of "$dialog"); do xdotool getwindowname "$v"; done)"
fi
kill -KILL "$dialog" 2>/dev/null
wait "$dialog" 2>/dev/null

# --- The screensaver that the page's "Preview" button starts beside it: it runs and a key ends it.
start_scr /s
saver=$pid
if wait_full_screen "$saver" 20 >/dev/null; then
  pass "/s beside the preview covers the screen"
  xdotool key space
  wait_exit "$saver" 5
  [ "$rc" = 0 ] && pass "/s: a key ends it with exit code 0" || fail "/s: after a key: $rc"
else
  fail "/s beside the preview: no window over the whole screen"
fi
kill -KILL "$saver" 2>/dev/null
wait "$saver" 2>/dev/null

# --- Whole games in the pane, of which none counts: the file stays as it was, byte for byte.
kill -0 "$preview" 2>/dev/null && pass "the preview plays on" || fail "the preview ended by itself"
cmp -s "$settings" "$work/before.dat" && pass "the preview left the settings file unchanged" \
  || fail "the preview changed the settings file: $(od -c "$settings" | head -3)"

# --- The page closes: the pane's window is destroyed, and the preview ends with it.
echo destroy >&"${PANE[1]}"
wait_exit "$preview" 10
[ "$rc" = 0 ] && pass "the preview ends with exit code 0 when the pane's window is destroyed" \
  || fail "the preview after the pane's window went: $rc"
[ -s "$work/preview.err" ] && fail "the preview said: $(cat "$work/preview.err")"

finish
