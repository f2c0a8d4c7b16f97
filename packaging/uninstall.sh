#!/bin/sh
# `make uninstall`: removes what the last `make install` wrote, where it wrote it, and then
# the folders of ours that are left empty.
#
#   packaging/uninstall.sh RECORD DESTDIR PREFIX
#
# RECORD is what install.cmake wrote. DESTDIR and PREFIX must name the places it recorded;
# otherwise nothing is removed. A file is removed only while it is still the file that was
# installed (the same SHA-256), and never through a folder that has become a link leading
# out of DESTDIR+PREFIX. Folders of ours are those below PREFIX with a "kestravon" in their
# path (share/kestravon/catalog, share/doc/kestravon); bin, share/man/man1 and the like are
# shared with other packages and stay.
set -u

record=$1
given_destdir=$2
given_prefix=$3

# The form install.cmake records: absolute, no trailing slash, empty left empty.
absolute() {
    case $1 in
        '') return ;;
        /*) realpath -m -s -- "$1" ;;
        *) realpath -m -s -- "$PWD/$1" ;;
    esac
}

if [ ! -f "$record" ]; then
    echo "make uninstall: nothing to uninstall: $record, the record of the last make install, is not there" >&2
    exit 1
fi

destdir=$(sed -n '1s/^destdir=//p' "$record")
prefix=$(sed -n '2s/^prefix=//p' "$record")
if [ "$(sed -n '1s/=.*//p;2s/=.*//p' "$record" | tr '\n' ' ')" != "destdir prefix " ] ||
    [ -z "$prefix" ]; then
    echo "make uninstall: $record is not a record of make install: nothing removed" >&2
    exit 1
fi
if [ "$(absolute "$given_destdir")" != "$destdir" ] ||
    [ "$(absolute "$given_prefix")" != "$prefix" ]; then
    echo "make uninstall: the last make install went to DESTDIR=$destdir PREFIX=$prefix," \
        "not to DESTDIR=$given_destdir PREFIX=$given_prefix: nothing removed" >&2
    echo "make uninstall: to remove it: make uninstall DESTDIR=$destdir PREFIX=$prefix" >&2
    exit 1
fi

# Every line must be a sum and a path below PREFIX, without . or .. in it, before
# anything is removed.
under=${prefix%/}/
files=$(sed -n '3,$p' "$record")
damaged=$(printf '%s\n' "$files" | while IFS= read -r line; do
    [ -z "$line" ] && continue
    sum=${line%%  *}
    path=${line#*  }
    case $sum in
        *[!0-9a-f]*)
            echo "$line"
            continue
            ;;
    esac
    case $path in
        "$under"*/./* | "$under"*/../* | "$under"*/. | "$under"*/..) echo "$line" ;;
        "$under"?*) [ ${#sum} -eq 64 ] || echo "$line" ;;
        *) echo "$line" ;;
    esac
done)
if [ -n "$damaged" ]; then
    echo "make uninstall: $record holds lines that are not a file below $prefix:" >&2
    printf '%s\n' "$damaged" >&2
    echo "make uninstall: nothing removed" >&2
    exit 1
fi

root=$destdir$prefix
if ! real_root=$(realpath -e -- "$root" 2>/dev/null); then
    echo "make uninstall: $root is not there any more: nothing to remove"
    rm -f -- "$record"
    exit 0
fi

# True when the folder is, links followed, inside DESTDIR+PREFIX.
inside() {
    real=$(realpath -e -- "$1" 2>/dev/null) || return 1
    case $real/ in
        "$real_root"/*) return 0 ;;
        *) return 1 ;;
    esac
}

# The files; what is kept is said, and why. A file that could not be removed keeps the
# record for another try.
failed=0
while IFS= read -r line; do
    [ -z "$line" ] && continue
    sum=${line%%  *}
    file=$destdir${line#*  }
    if [ ! -e "$file" ] && [ ! -L "$file" ]; then
        continue
    fi
    if ! inside "$(dirname -- "$file")"; then
        echo "kept $file: its folder leads out of $root"
    elif [ -L "$file" ]; then
        # A link installed (the catalog's `current`): removed while it leads where it did.
        if [ "$(printf '%s' "$(readlink -- "$file")" | sha256sum | cut -c1-64)" != "$sum" ]; then
            echo "kept $file: changed since the installation"
        elif rm -f -- "$file"; then
            echo "removed $file"
        else
            failed=1
        fi
    elif [ ! -f "$file" ]; then
        echo "kept $file: it is no longer the file installed"
    elif [ "$(sha256sum < "$file" | cut -c1-64)" != "$sum" ]; then
        echo "kept $file: changed since the installation"
    elif rm -f -- "$file"; then
        echo "removed $file"
    else
        failed=1
    fi
done <<FILES
$files
FILES

# Then the folders of ours, deepest first; rmdir leaves any that still hold something.
printf '%s\n' "$files" | sed 's/^[^ ]*  //' | while IFS= read -r path; do
    folder=$(dirname -- "$path")
    while [ "${folder#"$under"}" != "$folder" ]; do
        case /${folder#"$under"}/ in
            */kestravon/*) echo "$folder" ;;
        esac
        folder=$(dirname -- "$folder")
    done
done | LC_ALL=C sort -u -r | while IFS= read -r folder; do
    if [ -d "$destdir$folder" ] && [ ! -L "$destdir$folder" ] && inside "$destdir$folder" &&
        rmdir -- "$destdir$folder" 2>/dev/null; then
        echo "removed $destdir$folder/"
    fi
done

if [ "$failed" -ne 0 ]; then
    echo "make uninstall: some files could not be removed; the record is kept for another try" >&2
    exit 1
fi
rm -f -- "$record"
