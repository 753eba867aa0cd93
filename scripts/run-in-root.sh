#!/usr/bin/env bash
# Runs a command as root in a Debian root (chroot) with what the tests need mounted there: /proc,
# /sys, /dev with its pts, and fresh memory file systems on /dev/shm and /tmp (no X server lock
# or socket left by an earlier run). The mounts are made in a mount namespace of this run's own,
# so neither the host nor another run in the same root sees them. When the command ends, or this
# script is interrupted, what the command left running is stopped and the mounts go.
#   scripts/run-in-root.sh ROOT COMMAND [ARGUMENT...]
set -euo pipefail
root=$(realpath "$1")
shift

if [ "${VISTREL_MOUNT_NAMESPACE_OF:-}" != "$root" ]; then
  exec env VISTREL_MOUNT_NAMESPACE_OF="$root" unshare --mount --propagation private "$0" "$root" "$@"
fi

mount_root() {
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
}

# The command runs in a session of its own: what is left in that session is what it started.
stop_session() {
  [ -n "${session:-}" ] || return 0
  ps -e -o pid=,sid= | awk -v session="$session" '$2 == session { print $1 }' |
    xargs -r kill -KILL 2>/dev/null || true
}

# Deepest first, so a mount inside another (a test's scratch file system) goes before it.
unmount_root() {
  local mount_point
  awk -v dir="$root" 'index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo |
    sort -r | while read -r mount_point; do
    umount "$mount_point" 2>/dev/null || umount --lazy "$mount_point"
  done
}

trap 'stop_session; unmount_root' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
# The namespace starts with a copy of the host's mounts, those of other runs in the root too.
unmount_root
mount_root
setsid env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin chroot "$root" "$@" &
session=$!
wait "$session"
