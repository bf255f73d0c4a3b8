#!/usr/bin/env bash
# An install into a prefix of root's, then the screensaver run from it by another user: the games are counted in
# that user's own settings file and the installed one does not change, nor does a second install replace it.
# Usage: install_run_test.sh BUILD_FOLDER
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing into a folder that the user running the program may not write needs root"
  exit 77
fi

work=$(mktemp -d /tmp/varnika-install-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
# Other users may look into the prefix, as into /usr, and write nothing there.
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
installed=$work/prefix/lib/varnika/setting/mfz.dat
# The fastest pace, the sound off: a game every three seconds or so.
printf '0\r\n0\r\n0\r\n1\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$installed"
cp "$installed" "$work/installed.before"

# The run's script comes on standard input, so that the user need not reach the sources.
bash "$here/../support/as_user.sh" bash -s "$work/prefix/bin/varnika" <"$here/run_installed.sh"
rc=$?
if cmp -s "$installed" "$work/installed.before"; then
  echo "ok: the installed settings file is unchanged"
else
  echo "FAIL: the installed settings file changed:"; od -c "$installed" | head
  rc=1
fi
# Installing again brings the program's own files up to date and leaves the settings file in place alone.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
if cmp -s "$installed" "$work/installed.before"; then
  echo "ok: a second install keeps the settings file in place"
else
  echo "FAIL: a second install overwrote the settings file"
  rc=1
fi
exit $rc
