# What tools/dependances-linux.sh and tools/dependances-windows.sh share:
# the prefix under BUILD_DIR/deps with a stamp per dependency, logs, Debian
# source packages and the one Dear ImGui recipe of both builds. Sourced, with
# nom_script set; preparer_prefixe BUILD_DIR first.

erreur() { echo "$nom_script: $*" >&2; exit 1; }

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
coeurs=${TOLVEX_COEURS:-$(nproc)}

# Missing tools are reported with the Debian package that brings them:
# exiger commande:paquet...
exiger() {
    local outil
    for outil in "$@"; do
        command -v "${outil%%:*}" >/dev/null || erreur "${outil%%:*} not found (install ${outil#*:})"
    done
}

preparer_prefixe() {
    mkdir -p "$1"
    construction=$(cd "$1" && pwd)
    deps="$construction/deps"
    prefixe="$deps/prefix"
    travail="$deps/build"
    journaux="$deps/logs"
    tampons="$prefixe/.tampons"
    mkdir -p "$prefixe" "$travail" "$journaux" "$tampons"
}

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

# Configures, builds and installs one CMake project into the prefix:
# construire_cmake NOM SOURCE DOSSIER OPTIONS...
construire_cmake() {
    local nom=$1 source=$2 dossier=$3
    shift 3
    journal "$nom" cmake -S "$source" -B "$dossier" -G Ninja \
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

# The stamp of the Dear ImGui recipe: a change of it rebuilds both builds' copies.
empreinte_imgui() {
    cat "$racine/cmake/imgui/"* "$racine/tools/dependances-commun.sh" | sha256sum | cut -c1-16
}

# Dear ImGui 1.86 with 32-bit ImWchar (characters beyond U+FFFF), FreeType
# as its only font reader and a current context per thread (font atlases are
# built off the window's thread), the stock imconfig.h otherwise, and the
# patches of cmake/imgui: construire_imgui BACKENDS OPTIONS...
construire_imgui() {
    local backends=$1 src
    shift
    : >"$journaux/imgui.log"
    src=$(source_debian imgui)
    grep -q '^//#define IMGUI_USE_WCHAR32$' "$src/imconfig.h" || erreur "imconfig.h of $src is not the expected one"
    grep -q '^//#define IMGUI_ENABLE_FREETYPE$' "$src/imconfig.h" || erreur "imconfig.h of $src is not the expected one"
    sed -i -e 's|^//#define IMGUI_USE_WCHAR32$|#define IMGUI_USE_WCHAR32|' \
        -e 's|^//#define IMGUI_ENABLE_FREETYPE$|#define IMGUI_ENABLE_FREETYPE|' "$src/imconfig.h"
    printf '%s\n' '' 'struct ImGuiContext;' 'extern thread_local ImGuiContext* TolvexContexteImGui;' \
        '#define GImGui TolvexContexteImGui' >>"$src/imconfig.h"
    local correctif
    for correctif in "$racine/cmake/imgui/"*.patch; do
        journal imgui patch -d "$src" -p1 --forward --input="$correctif"
    done
    rm -rf "$travail/imgui"
    construire_cmake imgui "$racine/cmake/imgui" "$travail/imgui" \
        -DIMGUI_SOURCE="$src" "-DIMGUI_BACKENDS=$backends" "$@"
}
