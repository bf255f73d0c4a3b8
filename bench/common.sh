# What the benchmark scripts share, sourced by them: the Release build, a private scratch folder cleaned up
# at exit, virtual displays, the program's folder, and the CPU time of a process over all its threads.

# Builds the targets given in Release into build-release/, with the report of the first complete frame that only
# the benchmark's build has.
build_release() {
  bash scripts/install-deps.sh test
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARNIKA_REPORT_FIRST_FRAME=ON >/dev/null
  cmake --build build-release --target "$@" >/dev/null
}

# A private scratch folder, also the home folder of the programs measured, so that their instance lock meets
# no other; it and every process added to `pids` go at exit.
work=$(mktemp -d /tmp/varnika-bench-XXXXXX)
chmod 700 "$work"
export HOME=$work
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
pids=()
# Each program measured runs in a CPU accounting group of its own (cgroup v1 cpuacct), under one folder for
# this run; empty once its processes are gone, the groups are removed.
cpu_groups=/sys/fs/cgroup/cpuacct/varnika-bench-${work##*-}
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  if [ -d "$cpu_groups" ]; then
    for g in "$cpu_groups"/*/; do rmdir "$g" 2>/dev/null || true; done
    rmdir "$cpu_groups" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a virtual display, 1024 x 768 unless another size is given (WIDTHxHEIGHT); sets `number` to its
# number. (Not to be called in a subshell: its process must be remembered for the cleanup.)
start_display() {
  local fd
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$fd" number
}

# The screensaver runs from a folder of its own, laid out as installed.
program_folder() {
  mkdir -p "$work/program/setting" "$work/program/Models"
  cp build-release/program/varnika "$work/program/"
  cp data/Models/*.wav "$work/program/Models/"
  cp data/setting/Help.rtf data/setting/number.txt "$work/program/setting/"
}

# A fresh settings file at the pace given (in ms) with the sound off; the currency word in Windows-1251 may
# follow ("руб" by default).
settings_at_pace() {
  local currency=${2:-$'\xf0\xf3\xe1'}
  printf '0\r\n0\r\n0\r\n%s\r\n0\r\n%s\r\n10\r\n' "$1" "$currency" >"$work/program/setting/mfz.dat"
}

# Starts a program measured in the background (the command and its arguments); sets `pid` and remembers the
# process for the cleanup. Where the machine lets us, the program runs in an accounting group of its own,
# made just before it starts: the group counts the CPU of every thread the program ever had, in ns, the
# threads that have already ended included.
start_measured() {
  local group=""
  if mkdir -p "$cpu_groups" 2>/dev/null && [ -w "$cpu_groups" ]; then group=$cpu_groups; fi
  # The shell joins the group named after its own process number, notes the time, and becomes the program.
  bash -c 'if [ -n "$1" ]; then mkdir "$1/$$" && echo $$ >"$1/$$/cgroup.procs"; fi
           echo "${EPOCHREALTIME/./}" >"$2/started.$$"; shift 2; exec "$@"' measured "$group" "$work" "$@" &
  pid=$!
  pids+=($pid)
}

# When a process started by start_measured became the program, in microseconds since the epoch.
started_us() { cat "$work/started.$1"; }

# CPU time in nanoseconds of a process started by start_measured, over all the threads it ever had. Without
# an accounting group, the process's own user and system time from /proc/PID/stat, which also keeps the
# time of ended threads, in ticks of 1/CLK_TCK s: coarse, so measure over long windows.
cpu_ns() {
  if [ -r "$cpu_groups/$1/cpuacct.usage" ]; then
    cat "$cpu_groups/$1/cpuacct.usage"
  else
    # The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    awk -v tick="$(getconf CLK_TCK)" '{sub(/^.*\) /, ""); split($0, f, " "); printf "%.0f\n", (f[12] + f[13]) * 1e9 / tick}' "/proc/$1/stat"
  fi
}

# How the CPU is counted, for the reports.
cpu_counting() {
  if [ -w "$cpu_groups" ]; then
    echo "CPU counted by a cpuacct group per program, every thread included"
  else
    echo "CPU counted from /proc/PID/stat in ticks of $((1000 / $(getconf CLK_TCK))) ms, every thread included"
  fi
}
