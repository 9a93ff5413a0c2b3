#!/usr/bin/env bash
# Builds the Linux dependency that Debian does not package as both builds
# need it: Dear ImGui with 32-bit ImWchar, the GLFW and OpenGL 3 backends,
# imgui_stdlib and the FreeType rasteriser (over Debian's libfreetype), from
# Debian's source package (the one the Windows build uses), into
# BUILD_DIR/deps/prefix. A stamp makes a second run reuse it.
# cmake/DependancesLinux.cmake runs it when it configures.
#
# usage: tools/dependances-linux.sh BUILD_DIR
set -euo pipefail

nom_script=dependances-linux
source "$(dirname "${BASH_SOURCE[0]}")/dependances-commun.sh"

[ $# -eq 1 ] || erreur "usage: $0 BUILD_DIR"

exiger g++:g++
preparer_prefixe "$1"

cle_imgui="imgui recette-2 $(g++ -dumpfullversion) $(empreinte_imgui)"

if a_jour imgui "$cle_imgui"; then
    echo "dependances-linux: reusing $prefixe"
    exit 0
fi

exiger cmake:cmake ninja:ninja-build pkg-config:pkg-config dpkg-source:dpkg-dev apt-get:apt patch:patch
[ -f /usr/include/stb/stb_truetype.h ] || erreur "/usr/include/stb missing (install libstb-dev)"
[ -f /usr/include/GLFW/glfw3.h ] || erreur "/usr/include/GLFW missing (install libglfw3-dev)"
[ -f /usr/include/freetype2/ft2build.h ] || erreur "/usr/include/freetype2 missing (install libfreetype-dev)"
echo "dependances-linux: building Dear ImGui"
# Its assertions stay on, as in Debian's own libimgui: a misuse of the
# toolkit stops the tests instead of drawing garbage.
construire_imgui "glfw;opengl3" -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O2 -g"
marquer imgui "$cle_imgui"
