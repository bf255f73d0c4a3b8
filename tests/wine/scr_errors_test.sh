#!/usr/bin/env bash
# varnika.scr's unhappy paths under Wine: every error box seen above the program's windows and answered with
# Return, after which a key ends the screensaver; at the fastest pace the first key ends it; and a failure that
# comes back has no second box but a line in the user's log.
# Usage: scr_errors_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
# shellcheck source=../support/error_paths.sh
source "$(dirname "$0")/../support/error_paths.sh"
wine_setup "$1"

fresh_program() {
  scratch_program "$1"
  folder=$(dirname "$program")
}

start_program() { start_scr "$@"; }

log=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -path '*AppData/Local' -type d | head -n 1)/Varnika/varnika.log
rm -f "$log"

run_error_paths

# The failed saves are in the user's log, one stamped line each, with the system's reason beside the box's text.
if grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Varnika: Cannot create file .*mfz\.dat: [^ ].*\.'$'\r''?$' "$log" 2>/dev/null; then
  pass "the repeated failure is in the user's log, with its reason"
else
  fail "the user's log $log holds: $(head -c 300 "$log" 2>/dev/null)"
fi
rm -f "$log"

finish
