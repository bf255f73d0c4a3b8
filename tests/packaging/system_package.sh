# Sourced by the tests that install Varnika's Debian package. They need root (exit 77 without it). Each runs in a
# private root: its own mount namespace, with /usr, /etc and /var as layers over the system's (private_root.sh).
# apt and dpkg there work on the system's real records and archive, and everything the test changes is gone when
# it ends: a varnika package the machine has (a user's, or one from elsewhere) is neither in its way nor touched,
# and two such tests never meet.
# Sets work (a scratch folder, others may look into it); defines pass, fail, check, make_package, apt_get,
# installed_version, and ends_with (commands for the exit).
# The caller ends with: exit $((failures > 0))
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi
if [ -z "${VARNIKA_PRIVATE_ROOT:-}" ]; then
  layers=$(mktemp -d /tmp/varnika-private-root-XXXXXX)
  status=0
  unshare --mount --propagation private -- bash "$(dirname "${BASH_SOURCE[0]}")/private_root.sh" "$layers" \
    bash "$0" "$@" || status=$?
  rmdir "$layers"
  exit "$status"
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
end_package_session() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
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

# Whatever this system has installed of varnika is the system's: the test starts from none.
if [ -n "$(installed_version)" ]; then
  echo "the system has varnika $(installed_version) installed; this test's private root removes it"
  apt_get purge varnika >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; echo "FAIL: cannot remove it"; exit 1; }
fi
