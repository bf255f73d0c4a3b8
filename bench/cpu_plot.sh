#!/usr/bin/env bash
# CPU over time: the real screensaver and the floor program side by side, each on a virtual display of its
# own (1024 x 768, pace 1500, sound off), sampled every 10 s, printed and drawn as an SVG plot. A table of
# one-minute medians hides how the cost moves: the first game lays out every caption afresh, later games
# find them ready, and each game's end opens a window.
#
#   bash bench/cpu_plot.sh [--seconds S] [--out FILE.svg]    (300 s and docs/cpu-over-time.svg by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300
out=docs/cpu-over-time.svg
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: bash bench/cpu_plot.sh [--seconds S] [--out FILE.svg]" >&2; exit 2 ;;
  esac
done
step=10

source bench/common.sh
build_release varnika varnika_floor

start_display
saver_display=$number
start_display
floor_display=$number
program_folder
settings_at_pace 1500

start_measured env DISPLAY=:$saver_display "$work/program/varnika" /s 2>/dev/null
saver=$pid
start_measured env DISPLAY=:$floor_display build-release/bench/varnika_floor 1500 2>/dev/null
floor=$pid

# Each line: the end of the interval in seconds, then each program's share of one core over it in percent.
# Sampling starts 2 s after the start, as in run.sh: the start-up itself is the first-frame figure.
sleep 2
saver_before=$(cpu_ns $saver)
floor_before=$(cpu_ns $floor)
: >"$work/series.txt"
for ((t = step; t <= seconds; t += step)); do
  sleep $step
  saver_now=$(cpu_ns $saver)
  floor_now=$(cpu_ns $floor)
  awk -v t=$t -v s=$((saver_now - saver_before)) -v f=$((floor_now - floor_before)) -v d=$step \
    'BEGIN { printf "%d %.4f %.4f\n", t, s / 1e9 / d * 100, f / 1e9 / d * 100 }' | tee -a "$work/series.txt"
  saver_before=$saver_now
  floor_before=$floor_now
done

mkdir -p "$(dirname "$out")"
awk -v seconds="$seconds" -v machine="$(nproc) cores, $(awk -F': ' '/model name/{print $2; exit}' /proc/cpuinfo)" '
  { t[NR] = $1; s[NR] = $2; f[NR] = $3; if ($2 > top) top = $2; if ($3 > top) top = $3 }
  END {
    top = (int(top / 0.04) + 1) * 0.04 # four steps of whole hundredths
    w = 640; h = 300; left = 60; right = 20; upper = 40; lower = 50
    pw = w - left - right; ph = h - upper - lower
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n", w, h
    printf "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
    printf "<text x=\"%d\" y=\"22\" font-size=\"14\">CPU, %% of one core, each 10 s from 2 s after the start (pace 1500)</text>\n", left
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\" fill=\"#555\">%s</text>\n", w - right, h - 10, machine
    for (i = 0; i <= 4; i++) {
      y = upper + ph - ph * i / 4
      printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", left, y, left + pw, y
      printf "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%.2f</text>\n", left - 6, y + 4, top * i / 4
    }
    for (x = 0; x <= seconds; x += 60) {
      px = left + pw * x / seconds
      printf "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#ddd\"/>\n", px, upper, px, upper + ph
      printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d s</text>\n", px, upper + ph + 16, x
    }
    for (k = 0; k < 2; k++) {
      printf "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"%s\" points=\"", k == 0 ? "#c0392b" : "#7f8c8d"
      for (i = 1; i <= NR; i++)
        printf "%.1f,%.1f ", left + pw * t[i] / seconds, upper + ph - ph * (k == 0 ? s[i] : f[i]) / top
      printf "\"/>\n"
    }
    printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#c0392b\" stroke-width=\"2\"/><text x=\"%d\" y=\"%d\">varnika /s</text>\n", left, h - 14, left + 24, h - 14, left + 30, h - 10
    printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#7f8c8d\" stroke-width=\"2\"/><text x=\"%d\" y=\"%d\">floor program</text>\n", left + 130, h - 14, left + 154, h - 14, left + 160, h - 10
    printf "</svg>\n"
  }' "$work/series.txt" >"$out"
echo "plot written to $out ($(cpu_counting))"
