#!/usr/bin/env bash
# No executable built or installed has an empty or relative run path entry,
# through which the dynamic loader would search the current or a nearby folder.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

checked=0 bad=0
while IFS= read -r -d '' f; do
    head -c 4 "$f" | grep -q $'\x7fELF' || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -z "$paths" ] && continue
    IFS=: read -r -a entries <<<"$paths:"
    for e in "${entries[@]}"; do
        case "$e" in
            /*) ;;
            *) echo "$f: run path entry '${e}' in [$paths]"; bad=1 ;;
        esac
    done
    # A trailing or doubled colon is an empty entry too.
    case "$paths" in :*|*:|*::*) echo "$f: empty run path entry in [$paths]"; bad=1 ;; esac
done < <(find "$build" "$stage" -type f -perm -u+x -print0)
[ "$checked" -gt 0 ] || { echo "no executables found"; exit 1; }
[ "$bad" -eq 0 ]
echo "$checked executables, no empty or relative run path entry"
