#!/usr/bin/env bash
# Runs the README's test command from a fresh clone of this checkout's HEAD
# inside a bare Debian 12 root (debootstrap's minbase), as on a new machine
# with nothing installed: the command itself must install all it needs.
# Needs root. The bare root is made once and kept in the test cache; the
# root the run uses is thrown away afterwards.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tests/packaging/bare_root.sh"
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
root=$(bare_root "${TESSARIND_TEST_CACHE:-/var/cache/tessarind-tests}")
trap 'remove_root "$root" tmp dev sys proc' EXIT
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
# The machine's /dev with its terminals and shared memory, nothing mounted
# inside the root reaching back out.
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q "$here" "$root/root/tessarind"
# git is not in a bare root: the clone comes in whole, the command from it.
chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root CI=true \
    bash -c 'cd /root/tessarind && bash .ci/run' </dev/null
