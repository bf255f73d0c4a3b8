# A real X server with monitors that the tests make and unmake as RandR outputs: Xorg on the dummy video driver,
# whose outputs DUMMY0 to DUMMY15 take any mode added to them. Sourced by a script that remembers its background
# processes in the array `pids` and kills them at exit. Xorg needs root here (the server opens no real device,
# but only root may start it with a configuration of its own).

# Starts the server with DUMMY0 at 1024 x 768 alone, its files in FOLDER; sets `number` to the display's number.
# A server that does not come up within twenty seconds fails the test.
# Usage: start_dummy_xorg FOLDER
start_dummy_xorg() {
  local folder=$1 fd
  cat >"$folder/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 262144
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2160
  EndSubSection
EndSection
CONF
  exec {fd}<> <(:)
  Xorg -config "$folder/xorg.conf" -logfile "$folder/xorg.log" -displayfd "$fd" -nolisten tcp -noreset \
    -novtswitch -sharevts >"$folder/xorg.out" 2>&1 &
  pids+=($!)
  if ! read -r -t 20 -u "$fd" number; then
    echo "FAIL: Xorg did not start"
    tail -20 "$folder/xorg.log" "$folder/xorg.out" 2>/dev/null
    exit 1
  fi
  exec {fd}>&-
  DISPLAY=:$number xrandr --output DUMMY0 --mode 1024x768
}

# Shows output DUMMY$1 with the mode WIDTHxHEIGHT, placed by xrandr's words ("--right-of DUMMY0").
# Usage: show_output N MODE PLACEMENT...
show_output() {
  local output=DUMMY$1 mode=$2
  shift 2
  xrandr --addmode "$output" "$mode" 2>/dev/null
  xrandr --output "$output" --mode "$mode" "$@"
}

# The number of pixels of a picture in the colour RRGGBB.
pixels_of_colour() {
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:round(mean*w*h)]' info:
}

# What the tests of a screensaver over several monitors share. They paint the root window in `desktop` (RRGGBB),
# a colour the program never draws, keep their files in `work` and the program's process number in `saver`.

# The part WIDTHxHEIGHT+X+Y of a picture, on its own.
crop() { convert "$1" -crop "$2" +repage "$3"; }

# A screenshot of the whole desktop with the program stopped, so that no move comes between the monitors'
# pictures; then the program goes on.
frozen_shot() {
  kill -STOP "$saver"
  # What the program sent before it stopped reaches the screen first.
  xdotool sleep 0.2
  import -window root "$1"
  kill -CONT "$saver"
}

# The pixels of the desktop's colour that the monitors of a shot show, each monitor given as WIDTHxHEIGHT+X+Y:
# the desktop of monitors of two sizes is a rectangle with corners that no monitor shows.
desktop_pixels() {
  local shot=$1 monitor total=0
  shift
  for monitor in "$@"; do
    crop "$shot" "$monitor" "$work/monitor.png"
    total=$((total + $(pixels_of_colour "$work/monitor.png" "$desktop")))
  done
  echo $total
}

# Waits up to $2 seconds until a shot ($1) shows no pixel of the desktop on the monitors given; the limit is kept
# by the clock.
# Usage: covered_within SHOT SECONDS MONITOR...
covered_within() {
  local shot=$1 deadline=$((${EPOCHREALTIME/./} + $2 * 1000000))
  shift 2
  while ((${EPOCHREALTIME/./} < deadline)); do
    import -window root "$shot"
    [ "$(desktop_pixels "$shot" "$@")" = 0 ] && return 0
    sleep 0.2
  done
  return 1
}

# The pixels in which two pictures differ; true when none do.
pixels_apart() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1)
  echo "$differing"
  [ "$differing" = 0 ]
}

# A frozen shot ($1) whose monitors $2 (the primary) and $3 (the mirror) are cut out as primary.png and mirror.png,
# compared by the command that follows, given both pictures last; a few tries, since a move painted on the primary
# and not yet on the mirror as the program stopped differs. The command's verdict, its output the last try's.
# Usage: compare_frozen SHOT PRIMARY MIRROR COMMAND...
compare_frozen() {
  local shot=$1 primary=$2 mirror=$3 try
  shift 3
  for ((try = 0; try < 5; try++)); do
    frozen_shot "$shot"
    crop "$shot" "$primary" "$work/primary.png"
    crop "$shot" "$mirror" "$work/mirror.png"
    "$@" "$work/primary.png" "$work/mirror.png" >"$work/compared" && { cat "$work/compared"; return 0; }
    sleep 0.5
  done
  cat "$work/compared"
  return 1
}
