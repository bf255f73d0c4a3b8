#!/usr/bin/env bash
# varnika.scr under Wine plays whole games at the fastest pace and keeps its statistics file consistent: the
# games counted, the money spent the price times the games, the money earned a sum of prizes, every other line
# byte for byte, CR LF and Windows-1251, and never a broken file in between. A missing or malformed file gives
# the error box and is never written over with placeholders.
# Usage: scr_games_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
wine_setup "$1"

price=7
# Whether the file $1 is a settings file as a save leaves it from the file $2 it started as: nine lines, each
# ending in CR LF, the three statistics consistent for the price, the other six as they were. Says what is wrong.
consistent() {
  local file=$1 start=$2
  local crlf lines games earned spent
  crlf=$(LC_ALL=C awk 'BEGIN { RS = "\n" } { if (substr($0, length($0)) != "\r") bad++ } END { print bad + 0 }' "$file")
  lines=$(LC_ALL=C awk 'END { print NR }' "$file")
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || { echo "the last line does not end in CR LF"; return 1; }
  [ "$crlf" = 0 ] || { echo "$crlf lines do not end in CR LF"; return 1; }
  [ "$lines" = 9 ] || { echo "$lines lines, not 9"; return 1; }
  cmp -s <(tail -n +4 "$file") <(tail -n +4 "$start") || { echo "lines 3 to 8 changed: $(tail -n +4 "$file" | od -c | head -4)"; return 1; }
  games=$(sed -n 1p "$file" | tr -d '\r')
  earned=$(sed -n 2p "$file" | tr -d '\r')
  spent=$(sed -n 3p "$file" | tr -d '\r')
  [[ "$games" =~ ^(0|[1-9][0-9]*)$ && "$earned" =~ ^(0|[1-9][0-9]*)$ && "$spent" =~ ^(0|[1-9][0-9]*)$ ]] \
    || { echo "statistics not in plain decimal: '$games' '$earned' '$spent'"; return 1; }
  [ "$spent" = $((price * games)) ] || { echo "$games games at $price spent $spent"; return 1; }
  # A prize is (88 - the winning move) times the price, the move at least 30 and at most 87: each game earns
  # nothing or between 1 and 58 prices.
  ((earned % price == 0 && earned <= 58 * price * games)) || { echo "$games games earned $earned at $price"; return 1; }
  echo "$games games, earned $earned, spent $spent"
}

# Whether the line the program printed for each finished game (file $1) agrees with the settings file $2: one
# line a game counted, each win's prize (88 - its move) times the price, the prizes summing to the money
# earned, and the last line's statistics those of the file. Says what it found.
games_told() {
  local file=$2
  tr -d '\r' <"$1" | awk -v price="$price" -v games="$(sed -n 1p "$file" | tr -d '\r')" \
    -v earned="$(sed -n 2p "$file" | tr -d '\r')" -v spent="$(sed -n 3p "$file" | tr -d '\r')" '
    /^Тираж [0-9]+: / {
      n++
      if ($0 ~ /выигрыш на [0-9]+ ходу, [0-9]+ руб\./) {
        rest = $0; sub(/^.*выигрыш на /, "", rest); move = rest + 0
        sub(/^[0-9]+ ходу, /, "", rest); prize = rest + 0
        if (prize != (88 - move) * price) { printf "game %d won at move %d with %d, not %d\n", n, move, prize, (88 - move) * price; bad = 1; exit }
        sum += prize
      } else if ($0 !~ /: проигрыш\. /) { printf "game %d neither won nor lost: %s\n", n, $0; bad = 1; exit }
      last = $0
    }
    END {
      if (bad) exit 1
      tail = "Сыгранно игр: " games ", заработанно денег: " earned " руб, потраченно денег: " spent " руб"
      if (n != games) { printf "%d lines for %d games\n", n, games; exit 1 }
      if (sum != earned) { printf "prizes summing to %d, %d earned\n", sum, earned; exit 1 }
      if (n > 0 && index(last, tail) == 0) { printf "last line \"%s\", the file has %s\n", last, tail; exit 1 }
      printf "%d games, prizes summing to %d as the file has them\n", n, sum
    }'
}

# --- Whole games at pace "1", with the mode's letter in either case.
for mode in /s /S; do
  scratch_program "games-${mode#/}"
  write_settings "$settings" 0 0 0 1 0 RUB "$price" "not ours" $'\xcd\xe5 \xed\xe0\xf8\xe0'
  cp "$settings" "$work/start.dat"
  start_scr "$mode"
  saver=$pid
  wanted=2
  [ "$mode" = /S ] && wanted=1
  # Every look at the file while the games go on finds it whole: a save replaces it, never rewrites it in place.
  broken=""
  looks=0
  deadline=$(deadline_in 60)
  while before "$deadline"; do
    cp "$settings" "$work/look.dat" 2>/dev/null || { broken="no file at look $looks"; break; }
    looks=$((looks + 1))
    said=$(consistent "$work/look.dat" "$work/start.dat") || { broken="look $looks: $said"; break; }
    [ "$(head -n 1 "$work/look.dat" | tr -d '\r')" -ge "$wanted" ] && break
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.1
  done
  [ -z "$broken" ] && pass "$mode: the file was whole at each of $looks looks" || fail "$mode: $broken"
  if kill -0 "$saver" 2>/dev/null; then
    # At this pace a result window stands most of the time, and input has no effect while it does: a key
    # a second until one comes between them.
    for ((k = 0; k < 8; k++)); do
      xdotool key space
      wait_exit "$saver" 1
      [ "$rc" = running ] || break
    done
    [ "$rc" = 0 ] && pass "$mode: a key ends it with exit code 0" || fail "$mode: after keys: $rc"
    [ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
  else
    wait_exit "$saver" 1
    fail "$mode: ended by itself with $rc"
  fi
  if said=$(consistent "$settings" "$work/start.dat"); then
    games=$(head -n 1 "$settings" | tr -d '\r')
    [ "$games" -ge "$wanted" ] && pass "$mode: $said" || fail "$mode: only $said within a minute"
  else
    fail "$mode: the file after the games: $said"
  fi
  [ "$(sed -n 6p "$settings" | od -An -tx1 | tr -d ' ')" = f0f3e10d0a ] && pass "$mode: the currency word still in Windows-1251" \
    || fail "$mode: the currency line is now $(sed -n 6p "$settings" | od -An -tx1)"
  said=$(games_told "$work/out.log" "$settings") && pass "$mode: standard output tells $said" || fail "$mode: standard output: $said"
done

# --- Bad input in screensaver mode: the error box titled "Varnika", no game, and the file (or its absence) left
# as it was; a key then ends the program. Cases: name | the file's lines ("-" for no file at all).
while IFS='|' read -r name lines; do
  scratch_program bad
  if [ "$lines" = - ]; then
    rm "$settings"
  else
    # shellcheck disable=SC2086
    write_settings "$settings" $lines
    cp "$settings" "$work/start.dat"
  fi
  start_scr /s
  saver=$pid
  if box=$(wait_error_box "$saver" 20); then
    pass "$name: the error box is shown"
    # Over the screensaver, whose cursor is hidden, the box is answered with the keyboard.
    sleep 0.5
    xdotool key Return
    wait_window_gone "$saver" "$box" 5 && pass "$name: Return answers the box" || fail "$name: the box stays after Return"
  else
    fail "$name: no error box titled Varnika"
  fi
  sleep 2
  if [ "$lines" = - ]; then
    [ ! -e "$settings" ] && pass "$name: no file made" || fail "$name: a file was made: $(od -c "$settings" | head -3)"
  else
    cmp -s "$settings" "$work/start.dat" && pass "$name: the file is unchanged" || fail "$name: the file is now $(od -c "$settings" | head -3)"
  fi
  xdotool key space
  wait_exit "$saver" 5
  [ "$rc" = 0 ] && pass "$name: a key ends it with exit code 0" || fail "$name: after a key: $rc"
  # A run left behind would hold the instance lock against the next case.
  [ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
done <<'CASES'
no settings file|-
a pace that is no number|3 40 30 fast 0 RUB 10
a games count that is no number|three 40 30 1 0 RUB 10
CASES

# --- Bad input in the dialog: the error box, and OK afterwards writes none of the placeholders the dialog
# shows in place of what it could not read. Cases: name | what is removed from the program folder.
while IFS='|' read -r name removed; do
  scratch_program dialog
  write_settings "$settings" 3 40 30 1500 1 RUB 10
  cp "$settings" "$work/start.dat"
  rm "$work/dialog/$removed"
  start_scr /c
  dialog=$pid
  if box=$(wait_window_named "$dialog" Varnika 20); then
    pass "$name: the error box is shown"
    sleep 0.5
    click_box_button "$box" "$dialog" || fail "$name: the box stays after a click on its button"
  else
    fail "$name: no error box titled Varnika"
  fi
  if w=$(wait_window_named "$dialog" "Настройки заставки" 10); then
    sleep 0.5
    click_dialog_ok "$w"
  else
    fail "$name: no dialog after the box"
  fi
  wait_exit "$dialog" 10
  [ "$rc" = 0 ] && pass "$name: OK ends it with exit code 0" || fail "$name: after OK: $rc"
  if [ "$removed" = setting/mfz.dat ]; then
    [ ! -e "$settings" ] && pass "$name: no file made" || fail "$name: a file was made: $(od -c "$settings" | head -3)"
  else
    cmp -s "$settings" "$work/start.dat" && pass "$name: the file is unchanged" || fail "$name: the file is now $(od -c "$settings" | head -3)"
  fi
  kill -KILL "$dialog" 2>/dev/null
  wait "$dialog" 2>/dev/null
done <<'CASES'
dialog without its settings file|setting/mfz.dat
dialog without its help text|setting/Help.rtf
CASES

finish
