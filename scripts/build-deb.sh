#!/usr/bin/env bash
# Builds the Debian package (vistrel_<version>-1_<arch>.deb) from a copy of this checkout, so
# the source tree is left as it was; installs the build dependencies of debian/control first
# when they are missing.
#   scripts/build-deb.sh [output folder]    default: build-deb/ in this checkout
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-deb}")

if ! { command -v dpkg-checkbuilddeps >/dev/null && (cd "$root" && dpkg-checkbuilddeps); }; then
  export DEBIAN_FRONTEND=noninteractive
  # build-dep brings build-essential (with dpkg-dev) besides the Build-Depends.
  "$root/scripts/as-root.sh" apt-get build-dep -y --no-install-recommends "$root" ||
    { "$root/scripts/as-root.sh" apt-get update &&
      "$root/scripts/as-root.sh" apt-get build-dep -y --no-install-recommends "$root"; }
fi

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/vistrel"
"$root/scripts/source-files.sh" | tar -C "$root" --null -T - -cf - | tar -C "$work/vistrel" -xf -

(cd "$work/vistrel" && dpkg-buildpackage -us -uc -b)

mkdir -p "$out"
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/
ls "$out"/*.deb
