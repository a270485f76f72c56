#!/usr/bin/env bash
# Builds the Debian packages from a copy of the source tree, as Debian builds
# them (dpkg-buildpackage with debhelper, unsigned, binary only), and leaves
# the .deb, .buildinfo and .changes files in OUT. The copy holds the tracked
# and new files of the checkout, never its build folders.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE OUT" >&2; exit 2; }
src=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work="$out/src"
rm -rf "$work"
mkdir -p "$work/tessarind"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
        | tar --null -T - -cf -) | tar -C "$work/tessarind" -xf -
else
    tar -C "$src" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$work/tessarind" -xf -
fi
# A packager's name and address ("Name <address>") in place of the
# project's, in the control file and the changelog's trailer lines.
if [ -n "${TESSARIND_MAINTAINER:-}" ]; then
    maintainer=$(printf '%s' "$TESSARIND_MAINTAINER" | sed 's/[&|\\]/\\&/g')
    sed -i "s|^Maintainer: .*|Maintainer: $maintainer|" "$work/tessarind/debian/control"
    sed -i -E "s|^ -- .*(  [A-Z][a-z]{2}, .*)$| -- $maintainer\\1|" "$work/tessarind/debian/changelog"
fi
jobs=$(nproc 2>/dev/null || echo 2)
(cd "$work/tessarind" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) \
    || { tail -n 40 "$out/build.log"; echo "dpkg-buildpackage failed; the whole log is $out/build.log"; exit 1; }
rm -f "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out/"
rm -rf "$work"
