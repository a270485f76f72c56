#!/usr/bin/env bash
# Builds the Debian package and checks its control fields and file list.
set -euo pipefail
build=$1 expected=$2
cd "$build"
rm -f tessarind_*.deb
cpack -G DEB >/dev/null
deb=$(ls tessarind_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = tessarind ] || { echo "Package: $(field Package)"; exit 1; }
[ "$(field Section)" = games ] || { echo "Section: $(field Section)"; exit 1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ]
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins \
              fonts-texgyre fonts-liberation2 fonts-dejavu-core; do
    grep -q "\b$needed\b" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
grep -q 'qt6-wayland' <<<"$(field Recommends)" || { echo "Recommends: $(field Recommends)"; exit 1; }
[ -n "$(field Description)" ]

diff -u <(sed 's|^|./|' "$expected") \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
echo "package $deb: fields and $(wc -l <"$expected") files as expected"
