# A bare Debian 12 root for a run inside chroot, shared by the package's
# clean-root test and tools/bare-root-test.sh. Sourced, not run.

# Unpacks the cached minbase root (made with debootstrap once, and kept in
# $1) into a new folder and prints that folder.
bare_root() {
    local cache=$1 base="$1/bookworm-minbase.tar" fresh root
    mkdir -p "$cache"
    if [ ! -f "$base" ]; then
        echo "making a clean Debian 12 root (once; cached in $cache)" >&2
        fresh=$(mktemp -d)
        debootstrap --variant=minbase bookworm "$fresh" http://deb.debian.org/debian >/dev/null
        tar -C "$fresh" -cf "$base.part" .
        rm -rf "$fresh"
        mv "$base.part" "$base"
    fi
    root=$(mktemp -d)
    tar -C "$root" -xf "$base"
    # The root's top folder came from mktemp; users must reach into it.
    chmod 755 "$root"
    echo "$root"
}

# Ends whatever still runs inside root $1, unmounts $2... below it and
# removes it.
remove_root() {
    local root=$1 p m
    shift
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    for m in "$@"; do
        mountpoint -q "$root/$m" && umount -l "$root/$m"
    done
    rm -rf --one-file-system "$root"
}
