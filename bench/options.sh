# The options of the benchmarks that compare the screensaver with its floor, sourced before anything is built so
# that a mistyped option stops them at once.

# Sets `runs` and `seconds` from the command line: 3 runs of 60 s unless told otherwise.
read_run_options() {
  runs=3
  seconds=60
  while [ $# -gt 0 ]; do
    case $1 in
      --runs) runs=$2; shift 2 ;;
      --seconds) seconds=$2; shift 2 ;;
      *) echo "usage: bash $0 [--runs N] [--seconds S]" >&2; exit 2 ;;
    esac
  done
}
