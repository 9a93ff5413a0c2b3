#!/usr/bin/env bash
# Builds oneTBB with ThreadSanitizer into BUILD_DIR/deps/tbb-tsan. Debian's
# libtbb is not instrumented: ThreadSanitizer then cannot see the hand-off of
# a task to the thread that steals it and reports every task as a race. With
# this build the walker's stress test is checked for real races only.
#
# usage: tools/tbb-tsan.sh BUILD_DIR
# then:  cmake -S . -B BUILD_DIR -G Ninja -DTOLVEX_TSAN=ON \
#            -DTBB_DIR=BUILD_DIR/deps/tbb-tsan/lib/cmake/TBB
set -euo pipefail

erreur() { echo "tbb-tsan: $*" >&2; exit 1; }
[ $# -eq 1 ] || erreur "usage: $0 BUILD_DIR"

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$1"
deps=$(cd "$1" && pwd)/deps
prefixe="$deps/tbb-tsan"
tampon="$prefixe/.tampon"
cle="onetbb tsan recette-1 $(g++ -dumpfullversion)"
if [ -f "$tampon" ] && [ "$(cat "$tampon")" = "$cle" ]; then
    exit 0
fi

mkdir -p "$deps/sources" "$deps/build"
shopt -s nullglob
archives=("$deps"/sources/onetbb_*.orig.tar.*)
shopt -u nullglob
if [ ${#archives[@]} -eq 0 ]; then
    bash "$racine/tools/sources-debian.sh" "$deps/apt" "$deps/sources" onetbb
    archives=("$deps"/sources/onetbb_*.orig.tar.*)
fi

source_tbb="$deps/build/onetbb-tsan-source"
rm -rf "$source_tbb" "$deps/build/onetbb-tsan"
mkdir -p "$source_tbb"
tar -xf "${archives[0]}" -C "$source_tbb" --strip-components=1
journal="$deps/build/onetbb-tsan.log"
if ! { cmake -S "$source_tbb" -B "$deps/build/onetbb-tsan" -G Ninja \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefixe" \
          -DTBB_SANITIZE=thread -DTBB_TEST=OFF -DTBB_EXAMPLES=OFF -DTBBMALLOC_BUILD=OFF \
          -DTBB_STRICT=OFF &&
       cmake --build "$deps/build/onetbb-tsan" -j "$(nproc)" &&
       cmake --install "$deps/build/onetbb-tsan"; } >"$journal" 2>&1; then
    tail -n 40 "$journal" >&2
    erreur "oneTBB build failed (full log: $journal)"
fi
printf '%s\n' "$cle" >"$tampon"
