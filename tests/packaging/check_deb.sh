#!/usr/bin/env bash
# Builds the Debian packages twice, from two copies of the source in different
# folders, and checks that both builds are byte for byte the same, that
# lintian finds no error or warning, and the package's fields and files.
# Leaves the packages in BUILD/deb for the clean-root test.
set -euo pipefail
build=$1 source=$2 expected=$3 version=$4
builder="$source/tools/build-deb.sh"
"$builder" "$source" "$build/deb"
"$builder" "$source" "$build/deb-again"
trap 'rm -rf "$build/deb-again"' EXIT
cd "$build/deb"
deb=tessarind_${version}_$(dpkg --print-architecture).deb
dbgsym=tessarind-dbgsym_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no $deb (is debian/changelog at version $version?)"; ls; exit 1; }
[ -f "$dbgsym" ] || { echo "no $dbgsym"; ls; exit 1; }
for f in "$deb" "$dbgsym"; do
    cmp "$f" "$build/deb-again/$f" || { echo "$f differs between two builds of the same source"; exit 1; }
done

# Every tag is shown; an error or a warning fails.
tags=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning \
    "tessarind_${version}_$(dpkg --print-architecture).changes" 2>&1) \
    || { echo "$tags"; echo "lintian found an error or a warning"; exit 1; }
grep -v '^running with root privileges' <<<"$tags" || true

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessarind ] || { echo "Package: $(field Package)"; exit 1; }
[ "$(field Version)" = "$version" ] || { echo "Version: $(field Version)"; exit 1; }
[ "$(field Section)" = games ] || { echo "Section: $(field Section)"; exit 1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ]
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins \
              fonts-texgyre fonts-liberation2 fonts-dejavu-core; do
    grep -q "\b$needed\b" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
grep -q 'qt6-wayland' <<<"$(field Recommends)" || { echo "Recommends: $(field Recommends)"; exit 1; }
[ -n "$(field Description)" ]
[ -z "$(field Homepage)" ] || { echo "Homepage names a site the project does not have: $(field Homepage)"; exit 1; }

diff -u <(sed 's|^|./|' "$expected") \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)

# The programs are stripped and have no run path, and the debug package holds the symbols of each,
# found by its build id.
unpacked=$(mktemp -d)
trap 'rm -rf "$build/deb-again" "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/main"
dpkg-deb -x "$dbgsym" "$unpacked/dbg"
for program in tessarind tessarind-solver; do
    binary="$unpacked/main/usr/games/$program"
    if readelf -S "$binary" | grep -q -E '\.(debug_info|symtab|comment)\b'; then
        echo "$program is not stripped"; exit 1
    fi
    if readelf -d "$binary" | grep -q -E '\((RUNPATH|RPATH)\)'; then
        echo "$program has a run path"; exit 1
    fi
    id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *//p')
    [ -n "$id" ] || { echo "$program has no build id"; exit 1; }
    debug="$unpacked/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    readelf -S "$debug" | grep -q '\.debug_info' || { echo "no debug symbols for $program"; exit 1; }
done
echo "package $deb: the same from two builds, lintian clean, fields and $(wc -l <"$expected") files as expected"
