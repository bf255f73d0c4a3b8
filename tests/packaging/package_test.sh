#!/usr/bin/env bash
# The Debian package, made by cpack from the test build: lintian finds no error and no warning in it, and each
# note it leaves is one that docs/packaging.md explains; it names the libraries the program needs, its size and
# its changelog are true; apt installs it, dpkg finds its files as it put them, the program is hardened, the
# desktop's validators accept what it installs, its copyright file puts it under MIT, and its links lead to the
# program. It installs into a private root (system_package.sh): apt resolves its Depends against the system's
# archive and records, and the installed program's libraries, the validators and the manual page are read where
# a user's system has them, but the system itself is never changed, and a varnika package it has is not in the
# way.
# Usage: package_test.sh BUILD_FOLDER
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/system_package.sh"

package=$(make_package "$work/package") || { echo "FAIL: cpack made no package"; exit 1; }

# lintian unpacks what it checks: it runs as a user who may write nothing of the system's.
runuser -u nobody -- lintian --display-info --fail-on error,warning "$package" >"$work/lintian.log" 2>&1
lintian_rc=$?
[ $lintian_rc = 0 ] && pass "lintian finds no error and no warning" \
  || { fail "lintian ($lintian_rc):"; cat "$work/lintian.log"; }
while read -r tag; do
  grep -q -- "\`$tag\`" "$here/../../docs/packaging.md" && pass "lintian's note $tag is explained" \
    || fail "lintian notes $tag, which docs/packaging.md does not explain: $(grep -- " $tag" "$work/lintian.log")"
done < <(sed -n 's/^I: varnika: \([a-z0-9-]*\).*/\1/p' "$work/lintian.log" | sort -u)
[ "$(dpkg-deb -f "$package" Section)" = x11 ] && pass "the package is in section x11" \
  || fail "the package's section is $(dpkg-deb -f "$package" Section)"

# The libraries: those the program links, found by dpkg-shlibdeps, and SDL, which it opens at the first sound.
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 libx11-6 qt6-translations-l10n fonts-paratype; do
  [[ ", $depends," == *", $library"[\ ,]* ]] && pass "Depends names $library" || fail "Depends lacks $library: $depends"
done

if ! apt_get install --no-install-recommends "$package" >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"; echo "FAIL: apt-get could not install $package"; exit 1
fi
pass "apt-get installed $(basename "$package")"
check "dpkg finds every file of the package as it put it" dpkg --verify varnika

# Installed-Size counts what the package puts on the disk as dpkg-gencontrol does: each file and link in whole
# KiB rounded up, 1 KiB for each folder (a link counted as the program it leads to would triple it).
counted=0
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -L "$path" ] || [ -d "$path" ]; then
    counted=$((counted + 1))
  else
    counted=$((counted + ($(stat -c %s "$path") + 1023) / 1024))
  fi
done < <(dpkg -L varnika)
declared=$(dpkg-query -W -f='${Installed-Size}' varnika)
[ "$declared" = "$counted" ] && pass "Installed-Size is $declared KiB, what the files take" \
  || fail "Installed-Size is $declared KiB where the package's files take $counted KiB"

# The changelog of a native package: compressed, its newest entry the version installed.
version=$(installed_version)
newest=$(zcat /usr/share/doc/varnika/changelog.gz 2>&1 | head -n 1)
[[ "$newest" == "varnika ($version) "* ]] && pass "the changelog's newest entry is $version" \
  || fail "the changelog begins '$newest', not with version $version"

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
[ -n "$terms" ] && [ "$terms" = "$(sed '1,/^Copyright /d' "$here/../../LICENSE" | sed '1{/^$/d}')" ] \
  && pass "the copyright file carries LICENSE's terms" || fail "the copyright file's terms differ from LICENSE: $terms"

for link in /usr/bin/varnika /usr/libexec/xscreensaver/varnika; do
  target=$(readlink "$link")
  [[ "$target" == ../* ]] && [ "$(readlink -f "$link")" = /usr/lib/varnika/varnika ] \
    && pass "$link -> $target" || fail "$link leads to '$target'"
done
[ -x /usr/lib/varnika/varnika ] && [ -f /usr/lib/varnika/setting/mfz.dat ] && [ -f /usr/lib/varnika/Models/02.wav ] \
  && pass "the program folder is complete" || fail "the program folder lacks a file: $(ls -R /usr/lib/varnika)"
program=/usr/lib/varnika/varnika
missing=$(ldd "$program" | grep 'not found')
[ -z "$missing" ] && pass "every library the program links is there" || fail "libraries missing: $missing"
readelf -S "$program" | grep -q '\.debug_' && fail "the program is not stripped" || pass "the program is stripped"
readelf -S "$program" | grep -q '\.comment' && fail "the program keeps its .comment section" || pass "the program has no .comment"
# Hardened: its relocations read-only after the loader has filled them all at start, and the C library's checked
# calls in place of those whose buffers the compiler could measure.
readelf -lW "$program" | grep -q GNU_RELRO && pass "the program has a read-only relocation segment" \
  || fail "the program has no GNU_RELRO segment"
readelf -dW "$program" | grep -q 'FLAGS.*BIND_NOW' && pass "the program binds every symbol at start" \
  || fail "the program binds lazily: $(readelf -dW "$program" | grep FLAGS)"
checked=$(readelf --dyn-syms -W "$program" | grep -c '__[a-z_]*_chk@')
[ "$checked" -gt 0 ] && pass "the program calls $checked checked functions" || fail "the program calls no _chk function"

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
