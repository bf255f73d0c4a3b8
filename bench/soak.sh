#!/usr/bin/env bash
# The soak: the real screensaver (Release, `varnika /s`, a virtual display of 1024 x 768, sound off) plays
# game after game at pace "1" for an hour, its resident set and CPU sampled every 30 s. Memory must be flat:
# the figure is how much the resident set grew after the first five minutes, which must stay under 1 MB.
#
#   bash bench/soak.sh [--minutes M] [--every S] [--currency-letters N]
#
# 60 minutes, a sample every 30 s and the currency word "руб" by default; --currency-letters plays with a
# currency word of N letters instead, whose captions are the largest the program lays out. Runs shorter than
# ten minutes measure the growth after the first half instead of the first five minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=60
every=30
letters=0
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --currency-letters) letters=$2; shift 2 ;;
    *) echo "usage: bash bench/soak.sh [--minutes M] [--every S] [--currency-letters N]" >&2; exit 2 ;;
  esac
done
seconds=$((minutes * 60))
settle=300
[ "$seconds" -ge 600 ] || settle=$((seconds / 2))

source bench/common.sh
build_release varnika

start_display
export DISPLAY=:$number
program_folder
if [ "$letters" -gt 0 ]; then
  settings_at_pace 1 "$(head -c "$letters" /dev/zero | tr '\0' '\360')" # "р" in Windows-1251
else
  settings_at_pace 1
fi

start_measured "$work/program/varnika" /s 2>"$work/stderr"
saver=$pid
rss_kb() { awk '/^VmRSS/{print $2}' "/proc/$1/status"; }
games() { head -n 1 "$work/program/setting/mfz.dat" | tr -d '\r'; }

echo "Soak: varnika /s at pace 1, sound off, Xvfb 1024x768, $minutes min, a sample every $every s"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/{print $2; exit}' /proc/cpuinfo); $(cpu_counting)"
echo
printf '%8s %10s %10s %8s\n' "seconds" "RSS, kB" "CPU, %" "games"
: >"$work/samples.txt"
start=${EPOCHREALTIME/./}
cpu_before=$(cpu_ns $saver)
last=$start
for ((t = every; t <= seconds; t += every)); do
  # Sleep to the sample's planned time, so that sampling late does not shift the next sample.
  now=${EPOCHREALTIME/./}
  wait_us=$((start + t * 1000000 - now))
  [ "$wait_us" -le 0 ] || sleep "$(awk -v u="$wait_us" 'BEGIN { printf "%.3f", u / 1e6 }')"
  kill -0 "$saver" 2>/dev/null || { echo "the screensaver ended early:" >&2; cat "$work/stderr" >&2; exit 1; }
  now=${EPOCHREALTIME/./}
  cpu_now=$(cpu_ns $saver)
  line=$(awk -v t=$t -v r="$(rss_kb $saver)" -v c=$((cpu_now - cpu_before)) -v d=$((now - last)) -v g="$(games)" \
    'BEGIN { printf "%8d %10d %10.2f %8d", t, r, c / 1e3 / d * 100, g }')
  echo "$line" | tee -a "$work/samples.txt"
  cpu_before=$cpu_now
  last=$now
done

# The growth: the last sample against the one at the end of the settling time; the largest sample after it
# shows a rise that fell back.
awk -v settle=$settle '
  $1 >= settle && base == "" { base = $2; settle = $1 }
  $1 > settle { if ($2 > top) top = $2; last = $2; cpu += $3; n++ }
  END {
    if (n == 0) { print "no samples after " settle " s: the run is too short" > "/dev/stderr"; exit 1 }
    printf "\nRSS at %d s: %.1f MB; at the end: %.1f MB; highest after %d s: %.1f MB\n", settle, base / 1024, last / 1024, settle, top / 1024
    printf "RSS growth after the first %d s: %d kB (%s 1 MB)\n", settle, last - base, (last - base < 1024) ? "under" : "NOT under"
    printf "CPU after the first %d s: %.2f %% of one core on average\n", settle, cpu / n
  }' "$work/samples.txt"
