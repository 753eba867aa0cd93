#!/usr/bin/env bash
# Installs what is missing, builds Vistrel optimized (Release, the program alone, in
# build-release/) and starts it; arguments go to Vistrel, files named from the folder this was
# called from. The tests build for debugging in build/ (./test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" build build-release Release -DBUILD_TESTING=OFF
exec "$root/build-release/vistrel" "$@"
