#!/usr/bin/env bash
# Runs a Windows test program under Wine with a program folder whose setting folder no one may make files in,
# as Program Files is to a user. Wine runs as root here and lets root write anywhere, so the folder is made
# immutable (chattr +i), which holds even for root; where that cannot be done the test is skipped (exit 77).
# Usage: closed_program_folder.sh WINE TEST_PROGRAM [ARGUMENTS...]
set -u
wine=$1
shift
root=$(mktemp -d /tmp/varnika-closed-XXXXXX)
program="$root/Заставка"
mkdir -p "$program/setting"
printf '0\r\n0\r\n0\r\n1500\r\n1\r\n\xf0\xf3\xe1\r\n10\r\n' >"$program/setting/mfz.dat"
cleanup() {
  chattr -i "$program/setting" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
if ! chattr +i "$program/setting" 2>/dev/null || touch "$program/setting/probe" 2>/dev/null; then
  echo "skipped: the folder cannot be closed to root here (chattr +i needs root and a file system that has it)"
  exit 77
fi
# Wine's drive Z: is the system's root folder.
VARNIKA_CLOSED_PROGRAM_FOLDER="Z:$(printf '%s' "$program" | tr / '\\')" "$wine" "$@"
