#!/usr/bin/env bash
# A staged install holds exactly the expected files, and its desktop entry,
# AppStream data, icons and manual page are valid.
set -euo pipefail
build=$1 expected=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
diff -u "$expected" <(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)

desktop-file-validate "$stage/usr/share/applications/org.tessarind.Tessarind.desktop"
# With the network allowed, so that an address that cannot be reached is found.
metainfo="$stage/usr/share/metainfo/org.tessarind.Tessarind.metainfo.xml"
validation=$(appstreamcli validate --pedantic --explain "$metainfo" 2>&1) \
    || { echo "$validation"; exit 1; }
if grep -E 'url-not-reachable|screenshot|url-' <<<"$validation"; then
    echo "the AppStream data names an address"; exit 1
fi
# The project has no web site of its own yet: no address that someone else could take.
if grep -n -E 'https?://' "$metainfo" "$stage/usr/share/applications/org.tessarind.Tessarind.desktop"; then
    echo "an invented web address is installed"; exit 1
fi
grep -qx 'Categories=Game;BoardGame;' "$stage/usr/share/applications/org.tessarind.Tessarind.desktop"

for size in 16 22 24 32 48 64 128 256; do
    png="$stage/usr/share/icons/hicolor/${size}x${size}/apps/tessarind.png"
    file -b "$png" | grep -q "PNG image data, $size x $size" || { echo "bad icon $png"; exit 1; }
done
page=$(gzip -dc "$stage/usr/share/man/man6/tessarind.6.gz")
grep -q '^\.TH TESSARIND 6' <<<"$page"
grep -qF '\-\-computer' <<<"$page"
grep -q '^\.TH TESSARIND-SOLVER 6' <<<"$(gzip -dc "$stage/usr/share/man/man6/tessarind-solver.6.gz")"
grep -qx 'Exec=tessarind --computer' "$stage/usr/share/applications/org.tessarind.Tessarind.desktop"
grep -qx 'Exec=tessarind --puzzle' "$stage/usr/share/applications/org.tessarind.Tessarind.desktop"
# The metainfo's launchable is the installed entry, and the entry's icon is installed.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
    "$stage/usr/share/metainfo/org.tessarind.Tessarind.metainfo.xml")
[ "$launchable" = org.tessarind.Tessarind.desktop ] || { echo "launchable: $launchable"; exit 1; }
[ -f "$stage/usr/share/applications/$launchable" ]
icon=$(sed -n 's/^Icon=//p' "$stage/usr/share/applications/$launchable")
[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no icon $icon"; exit 1; }
# A plain install with the build's own prefix puts the same files under /usr/local.
local_stage="$stage/local"
DESTDIR="$local_stage" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
diff -u <(sed "s|^usr/|${prefix#/}/|" "$expected") \
    <(cd "$local_stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
echo "staged install: $(wc -l <"$expected") files as expected, all valid"
