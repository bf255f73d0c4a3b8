# Sourced by the tests that install Varnika's Debian package into this system. They need root (exit 77 without
# it); they take turns on the machine, whichever checkout they come from; a varnika package that was installed
# when one started is put back, as it was, when it ends.
# Sets work (a scratch folder, others may look into it); defines pass, fail, check, make_package, apt_get,
# installed_version, and ends_with (commands for the exit, run before the package found is put back).
# The caller ends with: exit $((failures > 0))
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { # check WHAT COMMAND...: passes when the command succeeds, and shows its output when it fails
  local what=$1 out
  shift
  if out=$("$@" 2>&1); then pass "$what"; else fail "$what"; echo "$out"; fi
}
apt_get() { # apt_get ARGUMENTS...: apt-get, unasked, waiting for another's use of dpkg to end
  DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=300 --allow-change-held-packages "$@"
}
installed_version() { # the version of varnika installed, or nothing
  dpkg-query -W -f='${Status} ${Version}' varnika 2>/dev/null | sed -n 's/^[a-z]* ok installed //p'
}

work=$(mktemp -d /tmp/varnika-package-test-XXXXXX)
chmod 755 "$work"
exit_steps=()
ends_with() { exit_steps+=("$*"); }
found_package=
found_auto=
found_selection=
end_package_session() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
  if [ -n "$(installed_version)" ]; then
    apt_get purge varnika >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; echo "FAIL: the test's package stays"; }
  fi
  if [ -n "$found_package" ]; then
    if dpkg -i "$found_package" >"$work/restore.log" 2>&1; then
      [ -n "$found_auto" ] && apt-mark auto varnika >/dev/null
      echo "$found_selection" | dpkg --set-selections
      echo "the varnika package found at the start is installed again: $(installed_version)"
    else
      cat "$work/restore.log"
      echo "FAIL: the varnika package found at the start could not be put back; it is kept in $found_package"
      return
    fi
  fi
  rm -rf "$work"
}
trap end_package_session EXIT
trap 'exit 143' TERM INT HUP

make_package() { # make_package FOLDER [CPACK ARGUMENTS...]: cpack's package from the test build; prints its path
  local folder=$1 package
  shift
  cpack --config "$build/CPackConfig.cmake" -B "$folder" "$@" >"$folder.log" 2>&1
  package=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$folder.log")
  [ -f "$package" ] || { cat "$folder.log" >&2; return 1; }
  echo "$package"
}

# One package test at a time on a machine, whichever checkout it comes from: they install the same package.
exec {package_lock}>/run/lock/varnika-package-test.lock
flock -w 600 "$package_lock" || { echo "FAIL: another package test kept the machine for ten minutes"; exit 1; }

# A package installed already (a user's, or one left behind) is kept as it is now, files and marks, and removed
# for the test: dpkg-repack rebuilds it from what is installed.
if [ -n "$(installed_version)" ]; then
  mkdir "$work/found"
  if ! (cd "$work/found" && dpkg-repack varnika) >"$work/repack.log" 2>&1; then
    cat "$work/repack.log"; echo "FAIL: the varnika package installed already could not be kept"; exit 1
  fi
  found_package=$(ls "$work"/found/varnika_*.deb)
  found_auto=$(apt-mark showauto varnika)
  found_selection=$(dpkg --get-selections varnika)
  echo "a varnika package is installed already ($(installed_version)); it is kept and put back at the end"
  apt_get purge varnika >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; echo "FAIL: cannot remove it"; exit 1; }
fi
