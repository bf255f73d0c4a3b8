#!/usr/bin/env bash
# Runs a command with the system's /usr, /etc and /var as layers of their own: everything the command changes
# there (a package installed or removed, a user added, dpkg's and apt's records) is written to a memory-backed
# layer above them and is gone when it ends. The real folders are never written. Run inside a mount namespace of
# its own (unshare --mount), so that nobody outside sees the layers.
# Usage: private_root.sh LAYERS COMMAND...   (LAYERS: an empty folder to hold them)
set -euo pipefail
layers=$1
shift
mount -t tmpfs -o mode=700 varnika-private-root "$layers"
for folder in /usr /etc /var; do
  mkdir -p "$layers/upper$folder" "$layers/work$folder"
  mount -t overlay overlay -o "lowerdir=$folder,upperdir=$layers/upper$folder,workdir=$layers/work$folder" "$folder"
done
export VARNIKA_PRIVATE_ROOT=$layers
exec "$@"
