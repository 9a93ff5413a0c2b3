#!/usr/bin/env bash
# Builds the Windows x86-64 dependencies (oneTBB, FreeType, Dear ImGui with
# the Win32 and Direct3D 11 backends and its FreeType rasteriser, GoogleTest) into BUILD_DIR/deps/prefix with the MinGW
# toolchain. A stamp per dependency makes a second run reuse the prefix.
#
# usage: tools/dependances-windows.sh BUILD_DIR
set -euo pipefail

nom_script=dependances-windows
source "$(dirname "${BASH_SOURCE[0]}")/dependances-commun.sh"

[ $# -eq 1 ] || erreur "usage: $0 BUILD_DIR"

chaine="$racine/cmake/mingw-w64-x86_64.cmake"
[ -f "$chaine" ] || erreur "toolchain file missing: $chaine"

exiger cmake:cmake ninja:ninja-build dpkg-source:dpkg-dev apt-get:apt patch:patch \
       x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
[ -f /usr/src/googletest/CMakeLists.txt ] || erreur "/usr/src/googletest missing (install googletest)"
[ -f /usr/include/stb/stb_truetype.h ] || erreur "/usr/include/stb missing (install libstb-dev)"

preparer_prefixe "$1"

# A change of toolchain file or of a recipe below rebuilds everything.
empreinte=$(sha256sum "$chaine" | cut -c1-16)
cle_tbb="onetbb recette-1 $empreinte"
cle_freetype="freetype recette-1 $empreinte"
cle_imgui="imgui recette-3 $empreinte $(empreinte_imgui) ($cle_freetype)"
cle_gtest="googletest recette-1 $empreinte $(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo inconnu)"

cmake_croise() {
    local nom=$1 source=$2 dossier=$3
    shift 3
    construire_cmake "$nom" "$source" "$dossier" \
        -DCMAKE_TOOLCHAIN_FILE="$chaine" -DCMAKE_BUILD_TYPE=Release "$@"
}

construit=0

if ! a_jour onetbb "$cle_tbb"; then
    echo "dependances-windows: building oneTBB"
    : >"$journaux/onetbb.log"
    src=$(source_debian onetbb)
    rm -rf "$travail/onetbb"
    # TBB_STRICT would add -Werror, which MinGW's headers do not survive.
    cmake_croise onetbb "$src" "$travail/onetbb" \
        -DTBB_TEST=OFF -DTBBMALLOC_BUILD=OFF -DBUILD_SHARED_LIBS=OFF \
        -DTBB_STRICT=OFF -DTBB_EXAMPLES=OFF -DTBB_ENABLE_IPO=OFF \
        -DTBB_DISABLE_HWLOC_AUTOMATIC_SEARCH=ON
    marquer onetbb "$cle_tbb"
    construit=1
fi

if ! a_jour freetype "$cle_freetype"; then
    echo "dependances-windows: building FreeType"
    : >"$journaux/freetype.log"
    src=$(source_debian freetype)
    rm -rf "$travail/freetype"
    # Static and on its own: tolvex.exe imports only system DLLs, so none of
    # the optional compression, PNG or shaping libraries.
    cmake_croise freetype "$src" "$travail/freetype" \
        -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    marquer freetype "$cle_freetype"
    construit=1
fi

if ! a_jour imgui "$cle_imgui"; then
    echo "dependances-windows: building Dear ImGui"
    construire_imgui "win32;dx11" -DCMAKE_TOOLCHAIN_FILE="$chaine" -DCMAKE_BUILD_TYPE=Release \
        -DTOLVEX_PREFIXE_WINDOWS="$prefixe"
    marquer imgui "$cle_imgui"
    construit=1
fi

if ! a_jour googletest "$cle_gtest"; then
    echo "dependances-windows: building GoogleTest"
    : >"$journaux/googletest.log"
    rm -rf "$travail/googletest"
    # MinGW builds of gtest use Windows threading whatever this says.
    cmake_croise googletest /usr/src/googletest "$travail/googletest" \
        -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF \
        -Dgtest_disable_pthreads=OFF
    marquer googletest "$cle_gtest"
    construit=1
fi

if [ "$construit" -eq 0 ]; then
    echo "dependances-windows: reusing $prefixe"
fi
