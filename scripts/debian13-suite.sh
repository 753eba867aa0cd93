#!/usr/bin/env bash
# Runs ./test.sh in a Debian 13 (trixie) root, so the suite meets that system's Qt, compiler and
# tools too, with what it needs mounted there (scripts/run-in-root.sh). Needs root (chroot,
# mounts) and, the first time, the network.
#   scripts/debian13-suite.sh
# The root is made once with debootstrap and kept outside the checkout, so later runs, from any
# clone, reuse it with the packages and the build folder it holds:
#   VISTREL_DEBIAN13_ROOT   where it lives (default /var/tmp/vistrel/debian13)
# The Debian package's test (label "package") is left out: it takes a quarter of an hour or more
# here, and CI runs it on Debian 12.
#   VISTREL_DEBIAN13_PACKAGE=1  runs it too
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd)
root=${VISTREL_DEBIAN13_ROOT:-/var/tmp/vistrel/debian13}
source_in_root=/root/vistrel

if [ "$(id -u)" -ne 0 ]; then
  exec "$checkout/scripts/as-root.sh" env VISTREL_DEBIAN13_ROOT="$root" \
    VISTREL_DEBIAN13_PACKAGE="${VISTREL_DEBIAN13_PACKAGE:-}" "$0" "$@"
fi

install_host_tools() {
  local missing=()
  command -v debootstrap >/dev/null || missing+=(debootstrap)
  command -v rsync >/dev/null || missing+=(rsync)
  ((${#missing[@]})) || return 0
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" ||
    { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# A root is renamed into place only once debootstrap finished, so a broken one is never reused.
make_root() {
  [ ! -d "$root" ] || return 0
  local partial=$root.partial
  rm -rf -- "$partial"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase trixie "$partial" http://deb.debian.org/debian
  mv -- "$partial" "$root"
}

prepare_root() {
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # Packages installed for the tests must not start their services in the root.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
}

# Only files whose content changed are written, so the build folder kept in the root rebuilds
# just what changed, even from a fresh clone whose files are all new.
copy_checkout() {
  local stage
  stage=$(mktemp -d)
  "$checkout/scripts/source-files.sh" | tar -C "$checkout" --null -T - -cf - | tar -C "$stage" -xf -
  mkdir -p "$root$source_in_root"
  rsync --recursive --links --perms --checksum --delete --exclude='/build*/' \
    "$stage/" "$root$source_in_root/"
  rm -rf -- "$stage"
}

run_suite() {
  local test_option=--no-package
  [ "${VISTREL_DEBIAN13_PACKAGE:-}" != 1 ] || test_option=
  "$checkout/scripts/run-in-root.sh" "$root" \
    /bin/bash -c "cd $source_in_root && ./test.sh $test_option"
}

install_host_tools
mkdir -p "$(dirname "$root")"
# One run at a time uses a root: they would share its build folder.
exec 9>"$root.lock"
flock --nonblock 9 || { echo "waiting for another run in $root"; flock 9; }
make_root
prepare_root
copy_checkout
run_suite
