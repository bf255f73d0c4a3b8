#!/usr/bin/env bash
# The benchmark of the Windows build: varnika.scr /s against the Windows floor program, both under Wine on a
# virtual display of 1024 x 768 at pace 1500 with the sound off, for the same time; and the preview, /p, into a
# window of 152 x 112 as the Screen Saver settings page gives it, beside /s. Prints tables of medians with their
# ratios.
#
#   bash bench/run-windows.sh [--runs N] [--seconds S]    (3 runs of 60 s by default)
#
# CPU is that of the whole Wine process tree of a run: the program, the Wine server that carries its messages
# and timers, and the services Wine starts beside it; for the preview also the program whose window it draws
# into, tests/wine/preview_pane.cpp, which only waits for messages. Each run has a server of its own, started by
# the run's first program, so that nothing of an earlier run is counted. Peak memory is the program's own process
# (VmHWM).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/options.sh
read_run_options "$@"

# The cross build and its Wine prefix, made as for the tests; -N lists the tests instead of running them.
bash scripts/build-windows.sh -N >/dev/null
build=$PWD/build-windows
[ -f "$build/program/varnika.scr" ] || { echo "no $build/program/varnika.scr: the build has no program yet" >&2; exit 1; }

source bench/common.sh
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The server goes before the accounting groups, which cannot be removed while it is in one.
windows_cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  cleanup
}
trap windows_cleanup EXIT
# A server left by someone else's run of this prefix would serve ours from outside our counting.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true

start_display
export DISPLAY=:$number
mkdir -p "$work"
cp -r "$build/program" "$work/program"
# Both programs run as users get them, without their debugging sections: Wine reads every section of an image
# into memory of the process, and the screensaver's debugging information alone would be 19 MB of its peak.
x86_64-w64-mingw32-strip "$work/program/varnika.scr"
x86_64-w64-mingw32-strip -o "$work/varnika_floor.exe" "$build/bench/win32/varnika_floor.exe"
x86_64-w64-mingw32-strip -o "$work/preview_pane.exe" "$build/tests/wine/preview_pane.exe"

# The preview as the settings page starts it: the pane's window first, then varnika.scr /p with its handle, in
# one process tree that becomes the preview.
cat >"$work/preview.sh" <<SCRIPT
#!/usr/bin/env bash
rm -f "$work/pane.out"
"$wine" "$work/preview_pane.exe" </dev/null >"$work/pane.out" &
for ((i = 0; i < 300; i++)); do
  read -r handle 2>/dev/null <"$work/pane.out" && [ -n "\$handle" ] && exec "$wine" "$work/program/varnika.scr" /p "\$handle"
  sleep 0.1
done
exit 1
SCRIPT
chmod +x "$work/preview.sh"

# CPU time in ns of every process of this prefix's Wine: the accounting group of the run where there is one,
# else the user and system time of each process that runs with this prefix, from /proc.
wine_cpu_ns() {
  if [ -r "$cpu_groups/$1/cpuacct.usage" ]; then
    cat "$cpu_groups/$1/cpuacct.usage"
    return
  fi
  local total=0 p ticks
  for p in /proc/[0-9]*; do
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    ticks=$(awk '{sub(/^.*\) /, ""); split($0, f, " "); print f[12] + f[13]}' "$p/stat" 2>/dev/null) || continue
    total=$((total + ${ticks:-0}))
  done
  echo $((total * 1000000000 / $(getconf CLK_TCK)))
}

# User and system time in ns of the one process $1, from /proc.
own_cpu_ns() {
  awk -v tick="$(getconf CLK_TCK)" '{sub(/^.*\) /, ""); split($0, f, " "); printf "%.0f\n", (f[12] + f[13]) * 1e9 / tick}' "/proc/$1/stat"
}

# Runs one command (Wine with a Windows program, or the preview's script) for the measuring time; prints
# "cpu-percent peak-rss-mb own-cpu-percent".
measure() {
  settings_at_pace 1500
  start_measured "$@"
  local i
  # Up when a window of its own shows, or for the preview the pane's.
  for ((i = 0; i < 300; i++)); do
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
    [ -n "$(xdotool search --onlyvisible --name '^Preview pane$' 2>/dev/null)" ] && break
    sleep 0.1
  done
  # The start (Wine's own included) is over; what is measured is the steady play.
  sleep 2
  local before after own_before own_after peak
  before=$(wine_cpu_ns "$pid")
  own_before=$(own_cpu_ns "$pid")
  sleep "$seconds"
  after=$(wine_cpu_ns "$pid")
  own_after=$(own_cpu_ns "$pid")
  peak=$(awk '/VmHWM/{print $2}' "/proc/$pid/status")
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  awk -v b="$before" -v a="$after" -v ob="$own_before" -v oa="$own_after" -v secs="$seconds" -v p="$peak" \
    'BEGIN { printf "%.4f %.1f %.4f\n", (a - b) / 1e9 / secs * 100, p / 1024, (oa - ob) / 1e9 / secs * 100 }'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column() { awk -v c="$2" '{print $c}' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

: >"$work/varnika.txt"
: >"$work/floor.txt"
: >"$work/preview.txt"
for ((r = 1; r <= runs; r++)); do
  echo "run $r of $runs ..." >&2
  measure "$wine" "$work/program/varnika.scr" /s >>"$work/varnika.txt"
  measure "$wine" "$work/varnika_floor.exe" 1500 >>"$work/floor.txt"
  measure "$work/preview.sh" >>"$work/preview.txt"
done
v_cpu=$(column "$work/varnika.txt" 1); f_cpu=$(column "$work/floor.txt" 1)
v_mem=$(column "$work/varnika.txt" 2); f_mem=$(column "$work/floor.txt" 2)
v_own=$(column "$work/varnika.txt" 3); f_own=$(column "$work/floor.txt" 3)
p_cpu=$(column "$work/preview.txt" 1); p_mem=$(column "$work/preview.txt" 2); p_own=$(column "$work/preview.txt" 3)

echo
echo "Varnika benchmark on Windows: medians of $runs runs, ${seconds} s each, pace 1500 ms, sound off, $("$wine" --version) on Xvfb 1024x768"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/{print $2; exit}' /proc/cpuinfo)"
if [ -w "$cpu_groups" ]; then
  echo "CPU counted by a cpuacct group per run: the program, the Wine server and Wine's services"
else
  echo "CPU counted from /proc in ticks of $((1000 / $(getconf CLK_TCK))) ms over every process of the prefix"
fi
echo
printf '| %-26s | %10s | %10s | %6s |\n' "figure" "varnika.scr" "floor" "ratio"
printf '|%s|%s|%s|%s|\n' "----------------------------" "------------" "------------" "--------"
printf '| %-26s | %10s | %10s | %6s |\n' "CPU, % of one core" "$v_cpu" "$f_cpu" "$(ratio "$v_cpu" "$f_cpu")"
# The program's own share of the tree: Wine's server and services take most of it, the same for both.
printf '| %-26s | %10s | %10s | %6s |\n' "  its own process, CPU %" "$v_own" "$f_own" "$(ratio "$v_own" "$f_own")"
printf '| %-26s | %10s | %10s | %6s |\n' "peak resident set, MB" "$v_mem" "$f_mem" "$(ratio "$v_mem" "$f_mem")"
echo
echo "The preview, /p, into a window of 152 x 112, beside /s at 1024 x 768 (the same pace):"
echo
printf '| %-26s | %10s | %10s | %6s |\n' "figure" "/p 152x112" "/s" "ratio"
printf '|%s|%s|%s|%s|\n' "----------------------------" "------------" "------------" "--------"
printf '| %-26s | %10s | %10s | %6s |\n' "CPU, % of one core" "$p_cpu" "$v_cpu" "$(ratio "$p_cpu" "$v_cpu")"
printf '| %-26s | %10s | %10s | %6s |\n' "  its own process, CPU %" "$p_own" "$v_own" "$(ratio "$p_own" "$v_own")"
printf '| %-26s | %10s | %10s | %6s |\n' "peak resident set, MB" "$p_mem" "$v_mem" "$(ratio "$p_mem" "$v_mem")"
