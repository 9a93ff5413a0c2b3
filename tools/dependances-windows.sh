#!/usr/bin/env bash
# Builds the Windows x86-64 dependencies (oneTBB, Dear ImGui with the Win32 and
# Direct3D 11 backends, GoogleTest) into BUILD_DIR/deps/prefix with the MinGW
# toolchain. A stamp per dependency makes a second run reuse the prefix.
#
# usage: tools/dependances-windows.sh BUILD_DIR
set -euo pipefail

erreur() { echo "dependances-windows: $*" >&2; exit 1; }

[ $# -eq 1 ] || erreur "usage: $0 BUILD_DIR"

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
chaine="$racine/cmake/mingw-w64-x86_64.cmake"
[ -f "$chaine" ] || erreur "toolchain file missing: $chaine"

# Missing tools are reported with the Debian package that brings them.
for outil in cmake:cmake ninja:ninja-build dpkg-source:dpkg-dev apt-get:apt \
             x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix; do
    command -v "${outil%%:*}" >/dev/null || erreur "${outil%%:*} not found (install ${outil#*:})"
done
[ -f /usr/src/googletest/CMakeLists.txt ] || erreur "/usr/src/googletest missing (install googletest)"
[ -f /usr/include/stb/stb_truetype.h ] || erreur "/usr/include/stb missing (install libstb-dev)"

mkdir -p "$1"
construction=$(cd "$1" && pwd)
deps="$construction/deps"
prefixe="$deps/prefix"
travail="$deps/build"
journaux="$deps/logs"
tampons="$prefixe/.tampons"
mkdir -p "$prefixe" "$travail" "$journaux" "$tampons"
coeurs=${TOLVEX_COEURS:-$(nproc)}

# A change of toolchain file or of a recipe below rebuilds everything.
empreinte=$(sha256sum "$chaine" | cut -c1-16)
cle_tbb="onetbb recette-1 $empreinte"
cle_imgui="imgui recette-1 $empreinte"
cle_gtest="googletest recette-1 $empreinte $(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo inconnu)"

a_jour() { [ -f "$tampons/$1" ] && [ "$(cat "$tampons/$1")" = "$2" ]; }
marquer() { printf '%s\n' "$2" >"$tampons/$1"; }

# Runs a command with its output in a log; on failure shows the log's tail.
journal() {
    local nom=$1
    shift
    if ! "$@" >>"$journaux/$nom.log" 2>&1; then
        tail -n 40 "$journaux/$nom.log" >&2
        erreur "$nom failed: $* (full log: $journaux/$nom.log)"
    fi
}

cmake_croise() {
    local nom=$1 source=$2 dossier=$3
    shift 3
    journal "$nom" cmake -S "$source" -B "$dossier" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$chaine" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefixe" \
        -DCMAKE_INSTALL_LIBDIR=lib \
        "$@"
    journal "$nom" cmake --build "$dossier" -j "$coeurs"
    journal "$nom" cmake --install "$dossier"
}

# Fetches and unpacks a Debian source package; prints the unpacked folder.
source_debian() {
    local paquet=$1 dsc
    rm -f "$deps/sources/${paquet}_"*
    journal "sources-$paquet" bash "$racine/tools/sources-debian.sh" "$deps/apt" "$deps/sources" "$paquet"
    dsc=$(ls "$deps/sources/${paquet}_"*.dsc 2>/dev/null | head -n 1)
    [ -n "$dsc" ] || erreur "no .dsc downloaded for $paquet"
    rm -rf "$travail/src-$paquet"
    journal "sources-$paquet" dpkg-source -x "$dsc" "$travail/src-$paquet"
    echo "$travail/src-$paquet"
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

if ! a_jour imgui "$cle_imgui"; then
    echo "dependances-windows: building Dear ImGui"
    : >"$journaux/imgui.log"
    src=$(source_debian imgui)
    rm -rf "$travail/imgui" "$travail/imgui-cmake"
    mkdir -p "$travail/imgui-cmake/liens"
    # stb from libstb-dev, as Debian's own libimgui uses, but compiled in.
    ln -sfn /usr/include/stb "$travail/imgui-cmake/liens/stb"
    cat >"$travail/imgui-cmake/CMakeLists.txt" <<'FIN'
cmake_minimum_required(VERSION 3.16)
project(imgui_windows CXX)
set(S "${IMGUI_SOURCE}")
add_library(imgui STATIC
    ${S}/imgui.cpp ${S}/imgui_draw.cpp ${S}/imgui_tables.cpp
    ${S}/imgui_widgets.cpp ${S}/imgui_demo.cpp
    ${S}/misc/cpp/imgui_stdlib.cpp
    ${S}/backends/imgui_impl_win32.cpp ${S}/backends/imgui_impl_dx11.cpp)
target_include_directories(imgui PRIVATE ${S} ${CMAKE_CURRENT_SOURCE_DIR}/liens)
target_compile_definitions(imgui PRIVATE
    "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
    "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
install(TARGETS imgui ARCHIVE DESTINATION lib)
file(GLOB entetes ${S}/*.h ${S}/misc/cpp/*.h)
install(FILES ${entetes} DESTINATION include/imgui)
install(FILES ${S}/backends/imgui_impl_win32.h ${S}/backends/imgui_impl_dx11.h
    DESTINATION include/imgui/backends)
FIN
    cmake_croise imgui "$travail/imgui-cmake" "$travail/imgui" -DIMGUI_SOURCE="$src"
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
