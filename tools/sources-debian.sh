#!/usr/bin/env bash
# Fetches Debian source packages through a private deb-src list derived from
# the machine's own apt sources, so the system's apt configuration is left
# untouched and no archive host is written down anywhere in the repository.
#
# usage: tools/sources-debian.sh WORK_DIR DEST_DIR PACKAGE...
#   WORK_DIR  holds the private list, indexes and cache (reused between runs)
#   DEST_DIR  receives the .dsc and tarballs of each PACKAGE
set -euo pipefail

erreur() { echo "sources-debian: $*" >&2; exit 1; }

[ $# -ge 3 ] || erreur "usage: $0 WORK_DIR DEST_DIR PACKAGE..."
travail=$1 dest=$2
shift 2

command -v apt-get >/dev/null || erreur "apt-get not found"
mkdir -p "$travail/sources.list.d" "$travail/lists/partial" "$travail/cache/archives/partial" "$dest"
travail=$(cd "$travail" && pwd) dest=$(cd "$dest" && pwd)

# Rebuild the list each run: the machine's sources may have changed.
rm -f "$travail/sources.list.d/"*
shopt -s nullglob
fichiers=(/etc/apt/sources.list.d/*.sources)
shopt -u nullglob
if [ ${#fichiers[@]} -gt 0 ]; then
    for f in "${fichiers[@]}"; do
        # deb822: every stanza becomes a source stanza (deb, deb-src or both).
        sed -E 's/^Types:.*$/Types: deb-src/' "$f" >"$travail/sources.list.d/$(basename "$f")"
    done
elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list \
        >"$travail/sources.list.d/prive.list"
fi
if ! grep -qsE '^(Types: deb-src|deb-src )' "$travail/sources.list.d/"*; then
    erreur "no apt source found in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list"
fi

options=(
    -o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$travail/sources.list.d"
    -o "Dir::State::Lists=$travail/lists"
    -o "Dir::Cache=$travail/cache"
)

if ! journal=$(apt-get "${options[@]}" -q update 2>&1); then
    echo "$journal" >&2
    erreur "apt-get update of the private source list failed"
fi
if echo "$journal" | grep -qE '^(W|E): '; then
    echo "$journal" | grep -E '^(W|E): ' >&2
fi

# apt downloads as the _apt user when it can write the destination.
if id _apt >/dev/null 2>&1; then
    chown _apt "$dest" 2>/dev/null || true
fi
if ! journal=$(cd "$dest" && apt-get "${options[@]}" -q source --download-only "$@" 2>&1); then
    echo "$journal" >&2
    erreur "apt-get source failed for: $*"
fi
