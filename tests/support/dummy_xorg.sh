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
