#!/usr/bin/env bash
# Installs the Debian packages Varnika needs, by purpose; packages already present are skipped.
#   run         (the default) what building and running the Linux program needs
#   test        that, and what the Linux build's tests need: test-build and test-hosts
#   test-build  that of run, and what the tests are compiled with
#   test-hosts  the hosts the tests run the program on, and the package's checks
#   package     that of run, and what makes the Debian package
#   windows     what the cross build for Windows and its tests under Wine need
# Several purposes may be given at once, so that a fresh machine fetches everything in one go.
set -euo pipefail

# What building and running the Linux program needs.
run_packages=(
  # build
  g++ cmake ninja-build pkg-config
  # toolkit, its own texts in Russian, the X11 calls for the cursor and the monitors, and the plugin for Wayland sessions
  qt6-base-dev qt6-translations-l10n libx11-dev libxext-dev libxrandr-dev qt6-wayland
  # sound
  libsdl2-dev
  # fonts close to the program's own faces, each with the Cyrillic letters; the face the picture generator
  # draws the barrels' digits in
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-paratype fonts-sil-andika-compact fonts-comic-neue
  # the virtual display that scripts/run.sh plays on when there is no display
  xvfb
)

# What the Linux build's tests are compiled with.
test_build_packages=(
  # GoogleTest; the client library our virtual mouse speaks through on Wayland; the comma locales for the number
  # tests, compiled into the build folder
  libgtest-dev libwayland-dev locales
)

# The hosts the Linux build's tests run the program on, and the checks of its package.
test_host_packages=(
  # keys typed and windows listed on a virtual display, and a sound server of their own to hear the program through
  xdotool x11-utils pulseaudio pulseaudio-utils
  # the X11 screensaver daemon that runs the program as its hack, a root window's colour, and screenshots
  xscreensaver x11-xserver-utils imagemagick
  # a real X server with monitors made and unmade at run time (RandR outputs of the dummy video driver)
  xserver-xorg-core xserver-xorg-video-dummy
  # a Wayland session for the tests: a compositor that runs headless, its screenshots, a virtual keyboard
  sway grim wtype
  # the Debian package (dpkg-shlibdeps finds the libraries it needs), and the checks of the package and of what
  # it installs
  dpkg-dev lintian desktop-file-utils appstream libxml2-utils man-db
)

windows_packages=(
  cmake ninja-build
  # the MinGW-w64 compilers on POSIX threads, and GoogleTest's sources to build it for Windows
  g++-mingw-w64-x86-64-posix googletest
  # the tests run under Wine, on a virtual display with keys typed into it, windows listed and screenshots read;
  # and a sound server of their own to hear the program through (Wine's PulseAudio driver comes with wine64)
  wine64 xvfb xdotool x11-utils imagemagick pulseaudio pulseaudio-utils
  # a real X server with monitors made and unmade at run time (RandR outputs of the dummy video driver), and
  # xrandr and xsetroot to make them and colour the desktop
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # the comma locales for the tests, compiled into the build folder; chattr, which closes a folder even to root for
  # the test of a program folder the user may not write
  locales e2fsprogs
  # the Debian faces that Wine shows in place of the four Windows faces the forms name (build-windows.sh maps
  # them), the same the Linux build draws in; and ImageMagick makes the program's icon
  fonts-liberation2 fonts-paratype fonts-sil-andika-compact
  # the zip for users, and NSIS's makensis for their setup
  zip unzip nsis
)

packages=()
[ $# -gt 0 ] || set -- run
for purpose in "$@"; do
  case "$purpose" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_build_packages[@]}" "${test_host_packages[@]}") ;;
    test-build) packages+=("${run_packages[@]}" "${test_build_packages[@]}") ;;
    test-hosts) packages+=("${test_host_packages[@]}") ;;
    package) packages+=("${run_packages[@]}" dpkg-dev) ;;
    windows) packages+=("${windows_packages[@]}") ;;
    *) echo "usage: $0 [run|test|test-build|test-hosts|package|windows]..." >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}. Run this script as root to install them." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; refresh them if the install cannot find a package.
apt-get install -y --no-install-recommends "${missing[@]}" || { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
