#!/usr/bin/env bash
# Builds Varnika's Debian package: installs what is missing, builds in build/, installs into /usr inside the
# package with the binary stripped, and prints the package file's absolute path as the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
bash scripts/build.sh
cpack --config build/CPackConfig.cmake -B "$PWD/build/package" | tee build/package.log
package=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' build/package.log | tail -n 1)
[ -n "$package" ] && [ -f "$package" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
echo "$package"
