#!/usr/bin/env bash
# varnika.scr in the Screen Saver settings page's little monitor, as Windows starts it there: "/p <window>" draws
# the table scaled into a window of 152 x 112 (a stand-in for the page's, tests/wine/preview_pane.cpp) and plays
# without counting; the screensaver and the dialog that the page starts beside it run; the preview ends with the
# window; a handle of no window ends it at once; and "/c:<window>" stands the settings dialog over that window,
# modal and centred on it.
# Usage: scr_preview_test.sh BUILD PANE [LINUX_BUILD]   (the Windows build folder, the stand-in's executable, and a
#        Linux build with varnika_render, whose painting of the preview the pane is compared with when it is there)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
# shellcheck source=../support/screen_colours.sh
source "$(dirname "$0")/../support/screen_colours.sh"
pane_program=$2
render=${3:-}/tools/render/varnika_render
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
# A screenshot of the pane's client area, 152 x 112, into $1.
shoot_pane() {
  local x y
  read -r x y < <(client_origin "$pane_window" 152 112)
  import -window root -crop "152x112+$x+$y" +repage "$1"
}
# Whether the picture $1 shows the table scaled into the pane: the fur at the four corners (the background fills
# the whole area) and the ticket's light colours in its middle (design 300,420 to 740,680, at 112/768).
shows_table() {
  local xy c
  for xy in "1 1" "150 1" "1 110" "150 110"; do
    # shellcheck disable=SC2086
    c=$(pixel "$1" $xy)
    is_fur "$c" || return 1
  done
  is_paper "$(mean "$1" "56x32+48+64")"
}

# --- The preview: the table in the pane.
"$wine" "$program" /p "$pane_handle" >"$work/preview.out" 2>"$work/preview.err" &
preview=$!
pids+=("$preview")
deadline=$(deadline_in 20)
shown=""
while before "$deadline" && kill -0 "$preview" 2>/dev/null; do
  shoot_pane "$work/pane.png"
  shows_table "$work/pane.png" && { shown=yes; break; }
  sleep 0.2
done
if [ -n "$shown" ]; then
  pass "the pane shows the table scaled into it"
else
  fail "the pane does not show the table (corners $(pixel "$work/pane.png" 1 1) $(pixel "$work/pane.png" 150 110), middle $(mean "$work/pane.png" "56x32+48+64"))"
fi
[ -z "$(windows_of "$preview")" ] && pass "the preview maps no window of its own on the display" \
  || fail "the preview mapped windows: $(windows_of "$preview")"

# Beside the Linux build's painting of a host window of that size: everything a game does not change (the fur to
# every edge, and what stands on it) within a little of it. The places a game changes are blacked out in both.
if [ -x "$render" ]; then
  mkdir -m 700 "$work/render-runtime"
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/render-runtime" "$render" "$work/expected.png" --host 152x112
  # The board, the strip, the ticket with its panel and a result window over it, and the captions on the right
  # (design pixels, at the scale 112/768 and one pixel of the centring to the right).
  changing=(-fill black -draw "rectangle 6,12 148,51" -draw "rectangle 61,0 103,14" -draw "rectangle 37,49 116,104"
            -draw "rectangle 121,77 151,104")
  convert "$work/expected.png" "${changing[@]}" "$work/expected-fixed.png"
  convert "$work/pane.png" "${changing[@]}" "$work/pane-fixed.png"
  [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/pane.png" "$work/expected.png" "$VARNIKA_KEEP_SHOTS/"
  # Pixels further apart than a fifth of the range: the two systems smooth a scaled picture a little apart, and
  # a wrong scale or place moves the fur's pattern everywhere.
  differing=$(compare -metric AE -fuzz 20% "$work/pane-fixed.png" "$work/expected-fixed.png" null: 2>&1)
  if [ "${differing%%.*}" -le $((152 * 112 / 20)) ] 2>/dev/null; then
    pass "the pane is the Linux build's painting of a 152 x 112 host window ($differing pixels differ)"
  else
    fail "the pane differs from the Linux build's painting in $differing pixels"
  fi
else
  echo "note: no $render; the pane is checked by its colours alone"
fi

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
if wait_line "$work/preview.out" "Сыгранно игр: 1," 60; then
  pass "the preview played a game: $(head -n 1 "$work/preview.out")"
else
  fail "the preview played no game in 60 s: $(cat "$work/preview.out")"
fi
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
