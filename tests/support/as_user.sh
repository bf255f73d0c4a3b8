#!/usr/bin/env bash
# Runs a test as a user who is not root. Root may write into any folder, so a test of what happens where its
# user may not write runs, when started as root (as CI starts it), as a user made for this run and removed after.
# Usage: as_user.sh PROGRAM [ARGUMENTS...]   (exit code 77: the test could not be run)
set -u
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
user=varnika-test-$$
useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" || {
  echo "as_user.sh: cannot make a user to run the test as" >&2
  exit 1
}
# The user goes once the last of its processes has gone (the system may take a moment over it).
remove_user() {
  local i
  for ((i = 0; i < 50; i++)); do
    userdel "$user" 2>/dev/null && return
    sleep 0.1
  done
  userdel "$user"
}
trap remove_user EXIT
trap 'exit 143' TERM INT HUP
# A checkout in a folder closed to other users (root's home) keeps the test's own files from it.
if [ -e "$1" ] && ! runuser -u "$user" -- test -r "$1"; then
  echo "skipped: $1 cannot be read by users other than root; check out the sources where they may read it"
  exit 77
fi
runuser -u "$user" -- "$@"
