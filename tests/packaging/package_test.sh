#!/usr/bin/env bash
# The Debian package, made by cpack from the test build: it names the libraries the program needs, apt installs
# it, the desktop's validators accept what it installs, its copyright file puts it under MIT, its links lead to the
# program, and it goes again.
# Usage: package_test.sh BUILD_FOLDER
set -u
build=$1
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

work=$(mktemp -d /tmp/varnika-package-test-XXXXXX)
installed_by_us=
cleanup() {
  [ -n "$installed_by_us" ] && apt-get purge -y -o DPkg::Lock::Timeout=300 varnika >"$work/purge.log" 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1
package=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$work/cpack.log")
[ -f "$package" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no package"; exit 1; }

# The libraries: those the program links, found by dpkg-shlibdeps, and SDL, which it opens at the first sound.
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 libx11-6 qt6-translations-l10n fonts-paratype; do
  [[ ", $depends," == *", $library"[\ ,]* ]] && pass "Depends names $library" || fail "Depends lacks $library: $depends"
done

# One package test at a time on a machine, whichever checkout it comes from: they install the same package.
exec {lockfd}>/run/lock/varnika-package-test.lock
flock -w 600 "$lockfd" || { echo "FAIL: another package test kept the machine for ten minutes"; exit 1; }
if dpkg-query -W -f='${Status}' varnika 2>/dev/null | grep -q "install ok installed"; then
  echo "FAIL: a varnika package is installed already; this test installs and removes its own"
  exit 1
fi
installed_by_us=yes
if ! apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$package" >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"; echo "FAIL: apt-get could not install $package"; exit 1
fi
pass "apt-get installed $(basename "$package")"

check "the desktop entry is valid" desktop-file-validate /usr/share/applications/invalid.varnika.Varnika.desktop
check "the metadata is valid" appstreamcli validate --no-net /usr/share/metainfo/invalid.varnika.Varnika.metainfo.xml
check "the screensaver daemon's page is well-formed" xmllint --noout /usr/share/xscreensaver/config/varnika.xml
grep -q '<command arg="--root"/>' /usr/share/xscreensaver/config/varnika.xml \
  && pass "the daemon starts it with --root" || fail "the daemon's page has no --root command"
warnings=$(MANWIDTH=80 man --warnings -l /usr/share/man/man6/varnika.6.gz 2>&1 >/dev/null)
[ -z "$warnings" ] && pass "the manual page renders without warnings" || fail "the manual page: $warnings"

# The licence: Debian's machine-readable copyright file names MIT, and its terms are LICENSE's word for word.
copyright=/usr/share/doc/varnika/copyright
[ "$(head -n 1 "$copyright" 2>/dev/null)" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  && pass "$copyright is in the machine-readable format" || fail "$copyright: no Format line: $(head -n 1 "$copyright" 2>&1)"
[ "$(grep -c '^License: MIT$' "$copyright" 2>/dev/null)" = 2 ] && grep -qx 'Copyright: 2026 The Varnika developers' "$copyright" \
  && pass "the copyright file puts everything under MIT" || fail "the copyright file: $(cat "$copyright" 2>&1)"
# The standalone licence paragraph, its lines unindented and " ." read as an empty line.
terms=$(awk '/^License: MIT$/{t = ""; p = 1; next} /^$/{p = 0} p{sub(/^ /, ""); if ($0 == ".") $0 = ""; t = t $0 "\n"} END{printf "%s", t}' "$copyright")
[ -n "$terms" ] && [ "$terms" = "$(sed '1,/^Copyright /d' "$(dirname "$0")/../../LICENSE" | sed '1{/^$/d}')" ] \
  && pass "the copyright file carries LICENSE's terms" || fail "the copyright file's terms differ from LICENSE: $terms"

for link in /usr/bin/varnika /usr/libexec/xscreensaver/varnika; do
  target=$(readlink "$link")
  [[ "$target" == ../* ]] && [ "$(readlink -f "$link")" = /usr/lib/varnika/varnika ] \
    && pass "$link -> $target" || fail "$link leads to '$target'"
done
[ -x /usr/lib/varnika/varnika ] && [ -f /usr/lib/varnika/setting/mfz.dat ] && [ -f /usr/lib/varnika/Models/02.wav ] \
  && pass "the program folder is complete" || fail "the program folder lacks a file: $(ls -R /usr/lib/varnika)"
missing=$(ldd /usr/lib/varnika/varnika | grep 'not found')
[ -z "$missing" ] && pass "every library the program links is there" || fail "libraries missing: $missing"
readelf -S /usr/lib/varnika/varnika | grep -q '\.debug_' && fail "the program is not stripped" || pass "the program is stripped"

# Each icon is a PNG of its own size, with an alpha channel: the width and height in its header, colour type 6.
for size in 16 22 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/varnika.png
  read -r w1 w2 w3 w4 h1 h2 h3 h4 depth colour < <(od -An -tu1 -j16 -N10 "$icon" 2>/dev/null)
  width=$(((${w1:-0} << 24) + (${w2:-0} << 16) + (${w3:-0} << 8) + ${w4:-0}))
  height=$(((${h1:-0} << 24) + (${h2:-0} << 16) + (${h3:-0} << 8) + ${h4:-0}))
  [ "$width x $height, $depth bits, colour type $colour" = "$size x $size, 8 bits, colour type 6" ] \
    && pass "icon $size x $size" || fail "icon $icon: $width x $height, $depth bits, colour type $colour"
done

exit $((failures > 0))
