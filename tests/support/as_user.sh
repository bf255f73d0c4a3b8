#!/usr/bin/env bash
# Runs a test as a user who is not root. Root may write into any folder, so a test of what happens where its
# user may not write runs, when started as root (as CI starts it), as a user made for this run and removed after.
# The checkout may stand in a folder closed to other users (root's home, a fresh mktemp -d folder), so what that
# user needs is copied into a folder it may read, made for the run and removed after: the program (when it is a
# file) and, when VARNIKA_TEST_DATA names the sources' data folder, that folder, VARNIKA_TEST_DATA then naming the
# copy. The test itself is the same program, run with the same arguments.
# Usage: as_user.sh PROGRAM [ARGUMENTS...]
set -u
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
user=varnika-test-$$
useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" || {
  echo "as_user.sh: cannot make a user to run the test as" >&2
  exit 1
}
shared=$(mktemp -d /tmp/varnika-as-user-XXXXXX) || exit 1
# The user goes once the last of its processes has gone (the system may take a moment over it).
end_run() {
  local i
  rm -rf "$shared"
  for ((i = 0; i < 50; i++)); do
    userdel "$user" 2>/dev/null && return
    sleep 0.1
  done
  userdel "$user"
}
trap end_run EXIT
trap 'exit 143' TERM INT HUP
# Readable by all and writable by root alone, as an installed program is.
chmod 755 "$shared"
program=$1
shift
if [[ "$program" == */* ]] && [ -f "$program" ]; then
  cp -p "$program" "$shared/" || exit 1
  program=$shared/$(basename "$program")
fi
if [ -n "${VARNIKA_TEST_DATA:-}" ]; then
  cp -r "$VARNIKA_TEST_DATA" "$shared/data" || exit 1
  chmod -R a+rX "$shared/data"
  export VARNIKA_TEST_DATA=$shared/data
fi
chmod a+rx "$program" 2>/dev/null
# Started from the shared folder: the test's own folder may be closed to the user.
cd "$shared" && runuser -u "$user" -- "$program" "$@"
