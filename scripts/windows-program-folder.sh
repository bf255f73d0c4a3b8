# What the zip and the setup for Windows users both carry, from the cross build: the version, and the program
# folder as users get it. Sourced by scripts/package-windows.sh and scripts/package-windows-setup.sh.

# The project's version as the build in folder $1 was configured with; fails when it has none.
windows_build_version() {
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
  [ -n "$version" ] || { echo "no project version in $1/CMakeCache.txt" >&2; return 1; }
  echo "$version"
}

# Lays out in the new folder $2 the program folder of the build in folder $1 as users get it: varnika.scr
# (stripped of its debugging symbols), setting\ and Models\. Run from the top of the sources.
stage_windows_program_folder() {
  local program=$1/program folder=$2
  mkdir -p "$folder/setting" "$folder/Models"
  x86_64-w64-mingw32-strip -o "$folder/varnika.scr" "$program/varnika.scr"
  cp "$program/setting/Help.rtf" "$program/setting/number.txt" "$folder/setting/"
  cp "$program/Models/01.wav" "$program/Models/02.wav" "$folder/Models/"
  # The statistics in the build's folder are whoever ran it last; a user starts from the sources' file.
  cp data/setting/mfz.dat "$folder/setting/"
}
