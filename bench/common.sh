# What the benchmark scripts share, sourced by them: the Release build, a private scratch folder cleaned up
# at exit, virtual displays, the program's folder, and the CPU time of a process.

# Builds the targets given in Release into build-release/.
build_release() {
  bash scripts/install-deps.sh
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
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
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a virtual display of 1024 x 768; sets `number` to its number. (Not to be called in a subshell: its
# process must be remembered for the cleanup.)
start_display() {
  local fd
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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

# A fresh settings file at the pace given (in ms) with the sound off.
settings_at_pace() {
  printf '0\r\n0\r\n0\r\n%s\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' "$1" >"$work/program/setting/mfz.dat"
}

# CPU time in nanoseconds, summed over the process's threads: /proc/PID/stat counts in ticks of 10 ms, too
# coarse for programs that use a few milliseconds a minute, while schedstat keeps the exact time on a core.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }
