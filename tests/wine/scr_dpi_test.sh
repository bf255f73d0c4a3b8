#!/usr/bin/env bash
# varnika.scr under Wine on screens of 96, 144 and 192 dots an inch, each form drawn that many times larger as 96:
# the table beside the Linux build's painting at the same scale, a result window larger and centred, and the settings
# dialog with every control's place and size, its letters and its help text's box grown by the scale.
# Usage: scr_dpi_test.sh BUILD DIALOG_LAYOUT LINUX_BUILD   (the Windows build folder, its dialog_layout.exe, and a
#        Linux build with varnika_render and screen_match in it; without them the test cannot be run: exit code 77)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
layout_tool=$2
render=$3/tools/render/varnika_render
screen_match=$3/tests/app/screen_match
for tool in "$render" "$screen_match"; do
  [ -x "$tool" ] || { echo "SKIP: no $tool: build the Linux targets varnika_render and screen_match in $3"; exit 77; }
done
# A screen on which the whole table shows at twice its size: at 192 dots an inch the forms see 1024 x 768 of it.
wine_setup "$1" 2048x1536
mkdir -m 700 "$work/render-runtime"

# The scale of a number of dots an inch, and a length of the design at it, rounded as the program rounds.
scale_of() { awk -v d="$1" 'BEGIN { printf "%g", d / 96 }'; }
scaled() { awk -v l="$1" -v s="$scale" 'BEGIN { printf "%d", int(l * s + 0.5) }'; }
# Whether $1 is within $3 of $2.
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }

# The table of the first game, pixel for pixel outside the captions and the places a game changes.
check_table() {
  scratch_program "table-$dpi"
  write_settings "$settings" 0 0 0 1500 0 RUB 10
  start_scr /s
  local saver=$pid
  if wait_full_screen "$saver" 20 >/dev/null; then
    # Past the ticket bought (the money spent shows it) and within the first move's pause.
    sleep 1
    import -window root "$work/shot-$dpi.png"
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/render-runtime" "$render" "$work/expected-$dpi.png" \
      --size "$screen_size" --scale "$scale" --run 1000
    [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/shot-$dpi.png" "$work/expected-$dpi.png" "$VARNIKA_KEEP_SHOTS/"
    # The background fills a screen twice the size of its picture, so it comes from its JPEG variant, which Wine
    # and Qt decode a few steps apart.
    if "$screen_match" "$work/shot-$dpi.png" "$work/expected-$dpi.png" --other-fonts --scale "$scale" --tolerance 48; then
      pass "$dpi dpi: the table is the Linux build's at the scale $scale"
    else
      fail "$dpi dpi: the table differs from the Linux build's at the scale $scale"
    fi
    # The square the pointer is held in stays in the screen's own pixels, inside the input catcher.
    [ "$dpi" = 192 ] && expect_pointer_held "$dpi dpi"
  else
    fail "$dpi dpi: /s made no window over the whole screen"
  fi
  xdotool key space
  wait_exit "$saver" 5
  [ "$rc" = 0 ] || fail "$dpi dpi: after a key: $rc"
  [ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
}

# Whether window $1 is a result window: its client area 473 x 241 at the scale, in the middle of the screen.
is_result_window() {
  local x y w h rest
  IFS=, read -r x y w h rest <<<"$(geometry_of "$1")"
  near "$w" "$(scaled 473)" 1 && near "$h" "$(scaled 241)" 1 &&
    near $((2 * x + w)) "${screen_size%x*}" 2 && near $((2 * y + h)) "${screen_size#*x}" 2
}

# The first game at pace 1 ends in a moment; its result window is up for 2.5 s.
check_result_window() {
  scratch_program "result-$dpi"
  write_settings "$settings" 0 0 0 1 0 RUB 10
  start_scr /s
  local saver=$pid
  if wait_window_where "$saver" 20 is_result_window >/dev/null; then
    pass "$dpi dpi: the result window is $(scaled 473) x $(scaled 241), in the middle of the screen"
  else
    fail "$dpi dpi: no result window of $(scaled 473) x $(scaled 241) in the middle of the screen"
  fi
  kill -KILL "$saver" 2>/dev/null
  wait "$saver" 2>/dev/null
}

# The height of the ink in the rectangle WIDTHxHEIGHT+X+Y of the picture $1 (dark letters on a light ground).
ink_height() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -fuzz 10% -trim -format '%h' info: 2>/dev/null
}

# The height of the ink of a caption beside its mark in the control WIDTHxHEIGHT+X+Y of the picture $1: what
# follows the first blank column after the mark.
caption_height() {
  local width=${2%%x*} rest=${2#*+} gap
  gap=$(convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -scale "${width}x1!" -depth 8 txt:- |
    awk -F'[,:(]' 'NR > 1 { ink = $4 + 0 < 255; if (ink) seen = 1; else if (seen) { print $1; exit } }')
  [ -n "$gap" ] || return
  local height=${2#*x}
  height=${height%%+*}
  ink_height "$1" "$((width - gap))x${height}+$((${rest%%+*} + gap))+${rest#*+}"
}

# How many lines of text the rectangle WIDTHxHEIGHT+X+Y of the picture $1 holds: bands of rows with ink, apart.
text_lines() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -scale "1x$(("${2#*x}" + 0))!" -depth 8 txt:- |
    awk -F'[(,)]' 'NR > 1 { ink = $3 < 255; if (ink && !before) lines++; before = ink } END { print lines + 0 }'
}

check_dialog() {
  scratch_program "dialog-$dpi"
  write_settings "$settings" 12 300 150 1500 1 RUB 10
  start_scr
  local dialog=$pid window
  if ! window=$(wait_window_named "$dialog" "Настройки заставки" 20); then
    fail "$dpi dpi: the settings dialog did not show"
    kill -KILL "$dialog" 2>/dev/null
    return
  fi
  # Wine's console writes its lines with CR LF.
  "$wine" "$layout_tool" 2>"$work/layout-$dpi.err" | tr -d '\r' >"$work/layout-$dpi.txt"
  local cw ch cx cy
  read -r _ cw ch cx cy <"$work/layout-$dpi.txt"
  if near "$cw" "$(scaled 535)" 1 && near "$ch" "$(scaled 333)" 1; then
    pass "$dpi dpi: the dialog's client area is $cw x $ch"
  else
    fail "$dpi dpi: the dialog's client area is ${cw:-?} x ${ch:-?}, not $(scaled 535) x $(scaled 333)"
  fi
  # Every control where it is at 96 dots an inch, each edge times the scale within two pixels; the pages stand
  # where the row of tabs, whose height is the font's, leaves room.
  if [ "$dpi" != 96 ]; then
    local misplaced
    misplaced=$(paste -d' ' <(tail -n +2 "$work/layout-96.txt") <(tail -n +2 "$work/layout-$dpi.txt") |
      awk -v s="$scale" '
        function off(a, b) { d = a * s - b; return d > 2 || d < -2 }
        $1 != $8 { print "order:", $1, $8; next }
        $1 == "VarnikaDialogPage" { next }
        off($2, $9) || off($3, $10) || off($2 + $4, $9 + $11) || off($3 + $5, $10 + $12) { print }')
    local count
    count=$(($(wc -l <"$work/layout-$dpi.txt") - 1))
    if [ "$count" -ge 15 ] && [ "$count" = $(($(wc -l <"$work/layout-96.txt") - 1)) ] && [ -z "$misplaced" ]; then
      pass "$dpi dpi: all $count controls are where they are at 96 dots an inch, times $scale"
    else
      fail "$dpi dpi: controls out of place ($count of them): $misplaced"
    fi
  fi
  import -window root "$work/dialog-$dpi.png"
  # The letters: a painted label's ("Скорость игры:", 13 px) and a check box's caption ("Использовать звук", 11 px),
  # beside its mark, which the system draws at the scale itself.
  local page px py label box bw bh bx by
  page=$(grep -m 1 '^VarnikaDialogPage' "$work/layout-$dpi.txt")
  read -r _ _ _ _ _ px py <<<"$page"
  label=$(ink_height "$work/dialog-$dpi.png" "$(scaled 105)x$(scaled 20)+$((px + $(scaled 11)))+$((py + $(scaled 34)))")
  # The check box is the control of its design size at 96 dots an inch, and stands as many lines down here.
  box=$(awk '$1 == "Button" && $4 == 193 && $5 == 17 { print NR; exit }' "$work/layout-96.txt")
  read -r _ _ _ bw bh bx by <<<"$(sed -n "${box}p" "$work/layout-$dpi.txt")"
  local check
  check=$(caption_height "$work/dialog-$dpi.png" "${bw}x${bh}+${bx}+${by}")
  if [ "$dpi" = 96 ]; then
    label_96=$label check_96=$check
    [ -n "$label" ] && [ -n "$check" ] && pass "96 dpi: letters ${label} and ${check} pixels high" ||
      fail "96 dpi: no letters where the label and the check box are"
  elif near "${label:-0}" "$(scaled "$label_96")" 2 && near "${check:-0}" "$(scaled "$check_96")" 2; then
    pass "$dpi dpi: letters ${label} and ${check} pixels high, ${label_96} and ${check_96} at 96 dots an inch"
  else
    fail "$dpi dpi: letters ${label:-none} and ${check:-none} pixels high, not about $(scaled "$label_96") and $(scaled "$check_96")"
  fi
  # The About page: its help text in a box grown with the text's letters holds several lines.
  xdotool key ctrl+Tab
  local rich rx ry rw rh lines=0 deadline
  rich=$(grep -i -m 1 '^richedit' "$work/layout-$dpi.txt")
  read -r _ _ _ rw rh rx ry <<<"$rich"
  # Without the scroll bar's width.
  local text_place="$((rw - $(scaled 24)))x${rh}+${rx}+${ry}"
  deadline=$(deadline_in 5)
  while before "$deadline"; do
    import -window root "$work/about-$dpi.png"
    lines=$(text_lines "$work/about-$dpi.png" "$text_place")
    [ "$lines" -ge 2 ] && break
    sleep 0.2
  done
  # Its letters and its box grow alike: as many lines show at every scale, give or take one.
  [ "$dpi" = 96 ] && lines_96=$lines
  if [ "$lines" -ge 2 ] && [ "$lines" -ge $((lines_96 - 1)) ]; then
    pass "$dpi dpi: the help text's box (${rw} x ${rh}) shows $lines lines, $lines_96 at 96 dots an inch"
  else
    fail "$dpi dpi: the help text's box (${rw:-?} x ${rh:-?}) shows $lines lines"
  fi
  [ -n "${VARNIKA_KEEP_SHOTS:-}" ] && cp "$work/dialog-$dpi.png" "$work/about-$dpi.png" "$VARNIKA_KEEP_SHOTS/"
  kill -KILL "$dialog" 2>/dev/null
  wait "$dialog" 2>/dev/null
}

for dpi in 96 144 192; do
  use_dpi "$dpi"
  scale=$(scale_of "$dpi")
  check_table
  check_result_window
  check_dialog
done

finish
