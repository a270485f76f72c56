#!/usr/bin/env bash
# Installs the built package into a clean Debian 12 root with apt, and starts
# the installed program there on a private Xvfb display until its start
# window is on screen. The clean root and the downloaded packages are cached
# between runs. Needs root (for chroot); exits 77, a skip, otherwise.
set -euo pipefail
build=$1
[ "$(id -u)" -eq 0 ] || { echo "needs root for chroot: skipped"; exit 77; }

. "$(dirname "${BASH_SOURCE[0]}")/bare_root.sh"
cache=${TESSARIND_TEST_CACHE:-/var/cache/tessarind-tests}
mkdir -p "$cache/archives/partial"
deb=$(ls "$build"/deb/tessarind_*.deb | grep -v dbgsym)

root=$(bare_root "$cache")
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    remove_root "$root" tmp/.X11-unix var/cache/apt/archives dev/pts dev proc
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg -s tessarind | grep -q '^Status: install ok installed'
in_root test -x /usr/games/tessarind
in_root test -x /usr/games/tessarind-solver
# The menu entry, its icon and the AppStream data's launchable resolve.
entry=/usr/share/applications/org.tessarind.Tessarind.desktop
in_root test -f "$entry"
icon=$(sed -n 's/^Icon=//p' "$root$entry")
in_root test -f "/usr/share/icons/hicolor/48x48/apps/$icon.png"
grep -q '<launchable type="desktop-id">org.tessarind.Tessarind.desktop</launchable>' \
    "$root/usr/share/metainfo/org.tessarind.Tessarind.metainfo.xml"
# A user's login PATH finds the solver by name, as the entry's Exec finds the game.
[ "$(in_root setpriv --reuid=65534 --regid=65534 --clear-groups sh -lc 'tessarind-solver 1 2' </dev/null | cut -d' ' -f1)" = win ] \
    || { echo "the solver is not found or gives no answer on a user's PATH"; exit 1; }
exec_line=$(sed -n '0,/^Exec=/s/^Exec=//p' "$root$entry")

# A display for the installed program, shared into the root through its socket.
xvfb_out=$(mktemp)
Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1280x1024x24 >"$xvfb_out" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$xvfb_out" ] && break; sleep 0.1; done
display=":$(head -n1 "$xvfb_out")"
rm -f "$xvfb_out"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

# Started as the menu would: the entry's Exec line, as a user with a login PATH.
in_root setpriv --reuid=65534 --regid=65534 --clear-groups \
    env DISPLAY="$display" sh -lc "exec $exec_line" >/dev/null 2>&1 &
program=$!
shown=
for _ in $(seq 200); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"Tessarind"'; then shown=yes; break; fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -n "$shown" ] || { echo "the installed tessarind showed no window"; exit 1; }
echo "installed into a clean Debian 12 root with apt; its start window came up"
