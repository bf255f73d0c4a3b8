#!/usr/bin/env bash
# The benchmark: builds in Release, then measures the real screensaver against the floor program on a virtual
# display of 1024 x 768, the hack mode against it at 1024 x 768, 1920 x 1080 and 3840 x 2160, /s on two monitors
# of a real X server (as root), and the engine alone, and prints a table of medians with their ratios.
#
#   bash bench/run.sh [--runs N] [--seconds S]    (3 runs of 60 s by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/options.sh
read_run_options "$@"

source bench/common.sh
build_release varnika varnika_floor varnika_headless_games varnika_phases

start_display
export DISPLAY=:$number
table_display=$DISPLAY
program_folder

# Runs one program for the measuring time; prints "first-frame-ms cpu-percent peak-rss-mb".
measure() {
  settings_at_pace 1500
  # The benchmark's build of the screensaver reports its first frame as it was built to; the floor, when asked.
  start_measured env VARNIKA_REPORT_FIRST_FRAME=1 "$@" 2>"$work/stderr"
  local frame=""
  for ((i = 0; i < 400; i++)); do
    frame=$(awk '/^first-frame/{print $2; exit}' "$work/stderr")
    [ -n "$frame" ] && break
    sleep 0.01
  done
  local start=$(started_us $pid)
  sleep 2
  local before=$(cpu_ns $pid)
  sleep "$seconds"
  local after=$(cpu_ns $pid)
  local peak=$(awk '/VmHWM/{print $2}' "/proc/$pid/status")
  kill -TERM $pid; wait $pid 2>/dev/null || true
  awk -v f="$frame" -v s="$start" -v b="$before" -v a="$after" -v secs="$seconds" -v p="$peak" \
    'BEGIN { printf "%.1f %.4f %.1f\n", (f - s) / 1000, (a - b) / 1e9 / secs * 100, p / 1024 }'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/varnika.txt"
: >"$work/floor.txt"
for ((r = 1; r <= runs; r++)); do
  echo "run $r of $runs ..." >&2
  measure "$work/program/varnika" /s >>"$work/varnika.txt"
  measure build-release/bench/varnika_floor 1500 >>"$work/floor.txt"
done
# Drawn into the root window as a screensaver daemon's hack, scaled to fit, against the floor at the same size.
hack_sizes=(1024x768 1920x1080 3840x2160)
for size in "${hack_sizes[@]}"; do
  start_display "$size"
  export DISPLAY=:$number
  : >"$work/hack-$size.txt"
  : >"$work/hack-floor-$size.txt"
  for ((r = 1; r <= runs; r++)); do
    echo "hack mode at $size, run $r of $runs ..." >&2
    measure "$work/program/varnika" --root >>"$work/hack-$size.txt"
    measure build-release/bench/varnika_floor 1500 >>"$work/hack-floor-$size.txt"
  done
done
export DISPLAY=$table_display

# Two monitors on a real X server (Xorg's dummy driver; only root may start it): /s, the table on the first
# monitor and its mirror on the second, against the floor with a bare window on each monitor.
monitor_layouts=("1024x768 1024x768" "1920x1080 1024x768")
if [ "$(id -u)" = 0 ]; then
  # shellcheck source=../tests/support/dummy_xorg.sh
  source tests/support/dummy_xorg.sh
  mkdir -m 700 "$work/xorg"
  start_dummy_xorg "$work/xorg"
  export DISPLAY=:$number
  for layout in "${monitor_layouts[@]}"; do
    read -r first second <<<"$layout"
    key=${first}+${second}
    show_output 0 "$first"
    show_output 1 "$second" --right-of DUMMY0
    : >"$work/two-$key.txt"
    : >"$work/two-floor-$key.txt"
    for ((r = 1; r <= runs; r++)); do
      echo "two monitors $key, run $r of $runs ..." >&2
      measure "$work/program/varnika" /s >>"$work/two-$key.txt"
      measure build-release/bench/varnika_floor --every-monitor 1500 >>"$work/two-floor-$key.txt"
    done
  done
  export DISPLAY=$table_display
fi

# The engine alone takes seconds, and this machine's speed wanders most over short spans: five runs.
for ((r = 1; r <= 5; r++)); do
  build-release/bench/varnika_headless_games 3 >"$work/headless-run.txt"
  awk '$1 == "games-per-second" {print $2}' "$work/headless-run.txt" >>"$work/headless.txt"
  awk '$1 == "saved-games-per-second" {print $2}' "$work/headless-run.txt" >>"$work/headless-saved.txt"
  awk '/save-us/{print $2}' "$work/headless-run.txt" >>"$work/save.txt"
done

# The fastest pace: a few whole games at pace "1" on the same display, phase by phase.
settings_at_pace 1
build-release/bench/varnika_phases "$work/program" 5 >"$work/phases.txt"
phase() { awk -v k="$1" '$1 == k {print $2}' "$work/phases.txt"; }

column() { awk -v c="$2" '{print $c}' "$1" | median; }
v_frame=$(column "$work/varnika.txt" 1); f_frame=$(column "$work/floor.txt" 1)
v_cpu=$(column "$work/varnika.txt" 2);   f_cpu=$(column "$work/floor.txt" 2)
v_mem=$(column "$work/varnika.txt" 3);   f_mem=$(column "$work/floor.txt" 3)
games=$(median <"$work/headless.txt")
saved_games=$(median <"$work/headless-saved.txt")
save=$(median <"$work/save.txt")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo
echo "Varnika benchmark: medians of $runs runs, ${seconds} s each, pace 1500 ms, sound off, Xvfb 1024x768;"
echo "the engine alone: medians of 5 runs of 3 s"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/{print $2; exit}' /proc/cpuinfo)"
echo "$(cpu_counting)"
echo
printf '| %-26s | %10s | %10s | %6s |\n' "figure" "varnika" "floor" "ratio"
printf '|%s|%s|%s|%s|\n' "----------------------------" "------------" "------------" "--------"
printf '| %-26s | %10s | %10s | %6s |\n' "CPU, % of one core" "$v_cpu" "$f_cpu" "$(ratio "$v_cpu" "$f_cpu")"
printf '| %-26s | %10s | %10s | %6s |\n' "peak resident set, MB" "$v_mem" "$f_mem" "$(ratio "$v_mem" "$f_mem")"
printf '| %-26s | %10s | %10s | %6s |\n' "start to first frame, ms" "$v_frame" "$f_frame" "$(ratio "$v_frame" "$f_frame")"
for size in "${hack_sizes[@]}"; do
  h_cpu=$(column "$work/hack-$size.txt" 2); hf_cpu=$(column "$work/hack-floor-$size.txt" 2)
  h_mem=$(column "$work/hack-$size.txt" 3); hf_mem=$(column "$work/hack-floor-$size.txt" 3)
  printf '| %-26s | %10s | %10s | %6s |\n' "hack $size: CPU, %" "$h_cpu" "$hf_cpu" "$(ratio "$h_cpu" "$hf_cpu")"
  printf '| %-26s | %10s | %10s | %6s |\n' "hack $size: peak RSS, MB" "$h_mem" "$hf_mem" "$(ratio "$h_mem" "$hf_mem")"
done
if [ "$(id -u)" = 0 ]; then
  for layout in "${monitor_layouts[@]}"; do
    key=${layout/ /+}
    t_cpu=$(column "$work/two-$key.txt" 2); tf_cpu=$(column "$work/two-floor-$key.txt" 2)
    t_mem=$(column "$work/two-$key.txt" 3); tf_mem=$(column "$work/two-floor-$key.txt" 3)
    printf '| %-26s | %10s | %10s | %6s |\n' "$key: CPU, %" "$t_cpu" "$tf_cpu" "$(ratio "$t_cpu" "$tf_cpu")"
    printf '| %-26s | %10s | %10s | %6s |\n' "$key: peak RSS, MB" "$t_mem" "$tf_mem" "$(ratio "$t_mem" "$tf_mem")"
  done
fi
printf '| %-26s | %10s | %10s | %6s |\n' "headless games per second" "$games" "" ""
printf '| %-26s | %10s | %10s | %6s |\n' "  the same, saved to disk" "$saved_games" "" ""
printf '| %-26s | %10s | %10s | %6s |\n' "one statistics save, us" "$save" "" ""
echo
echo "Pace 1: medians of $(phase games) games after the first, on the same display"
echo
printf '| %-36s | %10s | %22s |\n' "phase" "ms" "the timers alone"
printf '|%s|%s|%s|\n' "--------------------------------------" "------------" "------------------------"
printf '| %-36s | %10s | %22s |\n' "ticket shuffle (90 events)" "$(phase shuffle-ms)" "90 x 1 ms"
printf '| %-36s | %10s | %22s |\n' "ticket filling (in the last event)" "$(phase ticket-ms)" "0"
printf '| %-36s | %10s | %22s |\n' "draw shuffle (90 events), first move" "$(phase second-shuffle-ms)" "91 x 1 ms"
printf '| %-36s | %10s | %22s |\n' "draw, first move to last" "$(phase draw-ms)" "1 ms a move"
printf '| %-36s | %10s | %22s |\n' "result window and reset" "$(phase result-ms)" "2500 ms"
printf '| %-36s | %10s | %22s |\n' "one move, wall time" "$(phase move-interval-ms)" "1 ms"
printf '| %-36s | %10s | %22s |\n' "one move, CPU (painting included)" "$(phase move-cpu-ms)" "under 1 ms"
