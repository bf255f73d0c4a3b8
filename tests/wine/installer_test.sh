#!/usr/bin/env bash
# The setup for Windows under Wine: made from the build, it installs silently under Program Files, makes
# varnika.scr the user's screensaver, which plays from the path Windows would start and ends on a key, puts the
# settings in the Start menu and an uninstaller in Apps; its silent uninstall takes all that away again, leaves
# a screensaver that is not ours alone, and never touches the user's statistics in %APPDATA%\Varnika.
# It installs into a scratch copy of the build's Wine prefix, so no other test sees what it did.
# Usage: installer_test.sh BUILD (the Windows build folder)
set -u
# shellcheck source=../support/wine_display.sh
source "$(dirname "$0")/../support/wine_display.sh"
command -v makensis >/dev/null || { echo "SKIP: no makensis (scripts/install-deps.sh windows installs nsis)"; exit 77; }
wine_scratch_prefix=yes
wine_setup "$1"
# Wine would also make an entry in the Linux desktop's menu for the Start menu's shortcut, outside the prefix.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe="
sources=$(cd "$(dirname "$0")/../.." && pwd)

desktop='HKCU\Control Panel\Desktop'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnika'
folder="$WINEPREFIX/drive_c/Program Files/Varnika"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Varnika.lnk"
appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming

# The data of value $2 of registry key $1, as `reg query` prints it; fails when there is none.
reg_value() {
  "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; found = 1 } END { exit !found }'
}
# Whether registry key $1 is there.
reg_key_exists() { "$wine" reg query "$1" >/dev/null 2>&1; }

# Runs the Windows program $1 with the arguments after it and waits up to 120 s for its end; sets rc.
run_windows_program() {
  program=$1
  shift
  run_scr 120 "$@"
}

# The strings of a program's version resource: the UTF-16 text after the key $2 in file $1.
version_string() { strings -el -n 3 "$1" | awk -v key="$2" 'found { print; exit } $0 == key { found = 1 }'; }

# Whether programs $1 and $2 are the same but for the time in their PE headers, which strip sets to when it ran,
# and the checksum over it: bytes 8 to 11 and 88 to 91 after the header's signature (cmp counts from 1).
same_program() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] &&
    ! cmp -l "$1" "$2" | awk -v time=$((header + 9)) -v sum=$((header + 89)) \
      '($1 < time || $1 > time + 3) && ($1 < sum || $1 > sum + 3) { other = 1 } END { exit !other }'
}

# Waits up to 60 s for the silent uninstall, which goes on in a copy of itself after the command has ended, to
# have taken the program folder and the uninstall key away.
wait_uninstalled() {
  local deadline
  deadline=$(deadline_in 60)
  while before "$deadline"; do
    [ ! -e "$folder" ] && ! reg_key_exists "$uninstall_key" && return 0
    sleep 0.5
  done
  return 1
}

# --- The setup is made from the build, named for its version, and carries a version of its own.
setup=$(bash "$sources/scripts/package-windows-setup.sh" "$build" 2>"$work/makensis.log" | tail -n 1)
[ -f "$setup" ] && pass "package-windows-setup.sh made $(basename "$setup")" || { fail "no setup: $(cat "$work/makensis.log")"; finish; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$setup")" = "varnika-$version-setup.exe" ] && pass "the setup is named for version $version" \
  || fail "the setup is named $(basename "$setup")"
[ "$(version_string "$setup" ProductName)" = Varnika ] && [ "$(version_string "$setup" ProductVersion)" = "$version" ] \
  && pass "the setup's version resource: Varnika $version" \
  || fail "the setup's version resource: '$(version_string "$setup" ProductName)' '$(version_string "$setup" ProductVersion)'"

# --- A silent install.
[ ! -e "$folder" ] || fail "the scratch prefix has a Varnika already"
run_windows_program "$setup" /S
[ "$rc" = 0 ] && pass "the silent install ends with exit code 0" || fail "the silent install: $rc"
listed=$(cd "$folder" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
wanted="./Models/01.wav ./Models/02.wav ./setting/Help.rtf ./setting/mfz.dat ./setting/number.txt ./uninstall.exe ./varnika.scr "
[ "$listed" = "$wanted" ] && pass "Program Files\\Varnika holds the program folder and the uninstaller" \
  || fail "Program Files\\Varnika holds: $listed"
x86_64-w64-mingw32-strip -o "$work/stripped.scr" "$build/program/varnika.scr"
same_program "$folder/varnika.scr" "$work/stripped.scr" && pass "varnika.scr is the build's, stripped" \
  || fail "the installed varnika.scr is not the build's"
cmp -s "$folder/setting/mfz.dat" "$sources/data/setting/mfz.dat" && pass "the statistics file is the sources' own" \
  || fail "the installed mfz.dat is not the sources'"

# --- The user's screensaver: the installed file, by a path without spaces, and switched on.
if saver_path=$(reg_value "$desktop" SCRNSAVE.EXE); then
  [[ "$saver_path" != *" "* ]] && pass "SCRNSAVE.EXE is $saver_path, with no space to split at" \
    || fail "SCRNSAVE.EXE has spaces: $saver_path"
  [ "$("$wine" winepath -u "$saver_path" 2>/dev/null | tr -d '\r')" -ef "$folder/varnika.scr" ] \
    && pass "SCRNSAVE.EXE names the installed varnika.scr" || fail "SCRNSAVE.EXE names something else: $saver_path"
else
  fail "no SCRNSAVE.EXE in $desktop"
fi
[ "$(reg_value "$desktop" ScreenSaveActive)" = 1 ] && pass "ScreenSaveActive is 1" \
  || fail "ScreenSaveActive: '$(reg_value "$desktop" ScreenSaveActive)'"

# --- Apps: the uninstall key, each value as Windows lists it.
installed='C:\Program Files\Varnika'
while IFS='|' read -r name value; do
  got=$(reg_value "$uninstall_key" "$name")
  [ "$got" = "$value" ] && pass "$name: $got" || fail "$name is '$got', not '$value'"
done <<CASES
DisplayName|Varnika
DisplayVersion|$version
Publisher|The Varnika developers
DisplayIcon|$installed\\varnika.scr,0
UninstallString|"$installed\\uninstall.exe"
QuietUninstallString|"$installed\\uninstall.exe" /S
CASES
size=$(reg_value "$uninstall_key" EstimatedSize)
kilobytes=$(find "$folder" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
[ -n "$size" ] && (( size > kilobytes - 8 && size < kilobytes + 8 )) 2>/dev/null \
  && pass "EstimatedSize $((size)) KB, the folder's $kilobytes KB" || fail "EstimatedSize '$size', the folder has $kilobytes KB"

# --- The Start menu's entry opens the settings dialog; its OK ends it.
if [ -f "$shortcut" ]; then
  pass "the Start menu has Varnika.lnk"
  "$wine" start /unix "$shortcut" >"$work/start.log" 2>&1
  deadline=$(deadline_in 20)
  dialog=""
  while before "$deadline" && [ -z "$dialog" ]; do
    dialog=$(xdotool search --onlyvisible --name '^Настройки заставки$' 2>/dev/null | head -n 1)
    [ -z "$dialog" ] && sleep 0.2
  done
  if [ -n "$dialog" ]; then
    pass "the Start menu's entry opens \"Настройки заставки\""
    sleep 0.5
    click_dialog_ok "$dialog"
    deadline=$(deadline_in 10)
    while before "$deadline" && xdotool search --onlyvisible --name '^Настройки заставки$' >/dev/null 2>&1; do sleep 0.2; done
    xdotool search --onlyvisible --name '^Настройки заставки$' >/dev/null 2>&1 && fail "the dialog stays after OK"
  else
    fail "the Start menu's entry opened no dialog: $(cat "$work/start.log")"
  fi
else
  fail "no Start menu entry at $shortcut"
fi

# --- The screensaver, started from SCRNSAVE.EXE as Windows starts it, covers the screen and ends on a key.
if [ -n "${saver_path:-}" ]; then
  program=$saver_path
  start_scr /s
  saver=$pid
  wait_full_screen "$saver" 20 >/dev/null && pass "'$saver_path /s' covers the screen" \
    || fail "'$saver_path /s' shows no window over the screen"
  sleep 1
  xdotool key space
  wait_exit "$saver" 5
  [ "$rc" = 0 ] && pass "a key ends it with exit code 0" || fail "after a key: $rc"
  [ "$rc" = running ] && { kill -KILL "$saver"; wait "$saver" 2>/dev/null; }
fi

# --- The silent uninstall, by the command Apps keeps for it: nothing of the program stays but the user's
# statistics.
mkdir -p "$appdata/Varnika/setting"
write_settings "$appdata/Varnika/setting/mfz.dat" 12 340 120 1500 1 RUB 10
cp "$appdata/Varnika/setting/mfz.dat" "$work/own.dat"
quiet=$(reg_value "$uninstall_key" QuietUninstallString)
uninstaller=${quiet%\" *}
uninstaller=${uninstaller#\"}
run_windows_program "$uninstaller" "${quiet##*\" }"
[ "$rc" = 0 ] && pass "the silent uninstall ends with exit code 0" || fail "the silent uninstall: $rc"
wait_uninstalled && pass "no program file and no uninstall key stay" \
  || fail "left behind: $(find "$folder" 2>/dev/null | tr '\n' ' ') $(reg_key_exists "$uninstall_key" && echo "$uninstall_key")"
[ ! -e "$shortcut" ] && pass "the Start menu's entry is gone" || fail "the Start menu keeps $shortcut"
reg_value "$desktop" SCRNSAVE.EXE >/dev/null && fail "SCRNSAVE.EXE stays: $(reg_value "$desktop" SCRNSAVE.EXE)" \
  || pass "SCRNSAVE.EXE is cleared"
[ "$(reg_value "$desktop" ScreenSaveActive)" = 0 ] && pass "ScreenSaveActive is 0" \
  || fail "ScreenSaveActive: '$(reg_value "$desktop" ScreenSaveActive)'"
cmp -s "$appdata/Varnika/setting/mfz.dat" "$work/own.dat" && pass "the user's statistics in %APPDATA%\\Varnika stay" \
  || fail "the user's statistics are gone or changed"

# --- A screensaver chosen since that is not ours stays chosen through an uninstall.
run_windows_program "$setup" /S
[ "$rc" = 0 ] || fail "the second silent install: $rc"
other='C:\windows\system32\other.scr'
"$wine" reg add "$desktop" /v SCRNSAVE.EXE /d "$other" /f >/dev/null 2>&1
run_windows_program "$uninstaller" /S
wait_uninstalled || fail "the second uninstall left the program behind"
[ "$(reg_value "$desktop" SCRNSAVE.EXE)" = "$other" ] && [ "$(reg_value "$desktop" ScreenSaveActive)" = 1 ] \
  && pass "another screensaver stays chosen" \
  || fail "another screensaver: SCRNSAVE.EXE '$(reg_value "$desktop" SCRNSAVE.EXE)', active '$(reg_value "$desktop" ScreenSaveActive)'"

finish
