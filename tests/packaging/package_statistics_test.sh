#!/usr/bin/env bash
# The statistics belong to the players, not to the package. Root and a user each play a few games from the
# installed package; then apt reinstalls it, upgrades it to a later version and removes it, and after each step
# both players' files are what the games left, byte for byte, while dpkg finds the package's own files as it put
# them (the installed settings file among them: nobody's games are counted there).
# Usage: package_statistics_test.sh BUILD_FOLDER
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/system_package.sh"

package=$(make_package "$work/package") || { echo "FAIL: cpack made no package"; exit 1; }
version=$(dpkg-deb -f "$package" Version)
later=$(make_package "$work/later" -D "CPACK_PACKAGE_VERSION=$version+1") \
  || { echo "FAIL: cpack made no later package"; exit 1; }
dpkg --compare-versions "$(dpkg-deb -f "$later" Version)" gt "$version" \
  || { echo "FAIL: the later package's version $(dpkg-deb -f "$later" Version) is not after $version"; exit 1; }

user=varnika-test-$$
useradd --system --no-create-home --home-dir "$work/user" --shell /usr/sbin/nologin "$user" \
  || { echo "FAIL: cannot make a user to play as"; exit 1; }
# The user goes once the last of its processes has gone (the system may take a moment over it).
ends_with 'for ((i = 0; i < 50; i++)); do userdel "$user" 2>/dev/null && break; sleep 0.1; done'

# Each player's own settings file, laid before the first run as the program would lay it (private folders and
# file), at the fastest pace and without sound: a game takes seconds.
declare -A home=([root]="$work/root" [$user]="$work/user")
for player in root "$user"; do
  folder=${home[$player]}/.local/share/varnika/setting
  install -d -m 700 -o "$player" "${home[$player]}" "${home[$player]}/.local" "${home[$player]}/.local/share" \
    "${home[$player]}/.local/share/varnika" "$folder"
  printf '0\r\n0\r\n0\r\n1\r\n0\r\n\xf0\xf3\xe1\r\n10\r\n' >"$folder/mfz.dat"
  chown "$player" "$folder/mfz.dat"
  chmod 600 "$folder/mfz.dat"
done
statistics() { echo "${home[$1]}/.local/share/varnika/setting/mfz.dat"; }

installed_clean() { # installed_clean WHEN: dpkg finds every file of the package as it put it
  local changed
  if changed=$(dpkg --verify varnika 2>&1) && [ -z "$changed" ]; then
    pass "$1: dpkg --verify finds the package's files as it put them"
  else
    fail "$1: dpkg --verify: $changed"
  fi
}
statistics_kept() { # statistics_kept WHEN: both players' files are what their games left
  local player
  for player in root "$user"; do
    cmp -s "$(statistics "$player")" "$work/played.$player" && pass "$1: $player's statistics are kept" \
      || fail "$1: $player's statistics changed: $(od -c "$(statistics "$player")" 2>&1 | head -n 3)"
  done
}

apt_get install --no-install-recommends "$package" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; echo "FAIL: apt-get could not install $package"; exit 1; }
pass "apt-get installed $(basename "$package")"

bash "$here/run_installed.sh" /usr/bin/varnika "${home[root]}" || fail "root's run"
runuser -u "$user" -- bash -s /usr/bin/varnika "${home[$user]}" <"$here/run_installed.sh" || fail "$user's run"
for player in root "$user"; do
  cp "$(statistics "$player")" "$work/played.$player"
  [ "$(head -n 1 "$work/played.$player" | tr -d '\r')" -ge 2 ] 2>/dev/null && pass "$player has played" \
    || fail "$player's file counts no games: $(od -c "$work/played.$player" | head -n 3)"
done
installed_clean "after the games"

apt_get install --reinstall --no-install-recommends "$package" >"$work/apt.log" 2>&1 \
  && pass "apt-get reinstalled $version" || { cat "$work/apt.log"; fail "apt-get could not reinstall $package"; }
statistics_kept "reinstalled"
installed_clean "reinstalled"

apt_get install --no-install-recommends "$later" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get could not upgrade to $later"; }
[ "$(installed_version)" = "$(dpkg-deb -f "$later" Version)" ] && pass "upgraded to $(installed_version)" \
  || fail "the version installed after the upgrade is '$(installed_version)'"
statistics_kept "upgraded"
installed_clean "upgraded"

apt_get remove varnika >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get could not remove varnika"; }
[ -z "$(installed_version)" ] && pass "removed" || fail "varnika is still installed after apt-get remove"
statistics_kept "removed"
# The program wrote nothing of its own where the package was: dpkg took its folder along.
[ ! -e /usr/lib/varnika ] && pass "nothing is left in /usr/lib/varnika" || fail "left behind: $(find /usr/lib/varnika)"

exit $((failures > 0))
