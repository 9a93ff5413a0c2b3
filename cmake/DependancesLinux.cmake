# Debian's packages give every dependency on the Linux build.
find_package(Threads REQUIRED)
find_package(TBB CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

add_library(tolvex::json INTERFACE IMPORTED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
target_link_libraries(tolvex::json INTERFACE nlohmann_json::nlohmann_json)

find_package(fmt 9 CONFIG REQUIRED)
add_library(tolvex::fmt INTERFACE IMPORTED)
target_link_libraries(tolvex::fmt INTERFACE fmt::fmt)

pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
add_library(tolvex::stb INTERFACE IMPORTED)
if(STB_FOUND)
  target_link_libraries(tolvex::stb INTERFACE PkgConfig::STB)
endif()

# Dear ImGui is built from Debian's source package, as on Windows, since
# Debian's libimgui-dev has a 16-bit ImWchar: tools/dependances-linux.sh puts
# it into a prefix under the build folder (reused once built; a build folder
# may name another's prefix, as the ThreadSanitizer preset does).
set(TOLVEX_PREFIXE_LINUX "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH
    "Prefix holding the Linux build of Dear ImGui")
cmake_path(GET TOLVEX_PREFIXE_LINUX PARENT_PATH _tolvex_deps)
cmake_path(GET _tolvex_deps PARENT_PATH _tolvex_construction)
execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/tools/dependances-linux.sh" "${_tolvex_construction}"
                RESULT_VARIABLE _tolvex_resultat)
if(NOT _tolvex_resultat EQUAL 0)
  message(FATAL_ERROR "tools/dependances-linux.sh ${_tolvex_construction} failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/tools/dependances-linux.sh" "${PROJECT_SOURCE_DIR}/tools/dependances-commun.sh"
    "${PROJECT_SOURCE_DIR}/cmake/imgui/CMakeLists.txt")
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
find_package(OpenGL REQUIRED)
# FreeType reads and rasterises the fonts, for the atlas and the font check.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(tolvex::freetype INTERFACE IMPORTED)
target_link_libraries(tolvex::freetype INTERFACE PkgConfig::FREETYPE)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_library(tolvex::fontconfig INTERFACE IMPORTED)
target_link_libraries(tolvex::fontconfig INTERFACE PkgConfig::FONTCONFIG)
add_library(tolvex::imgui STATIC IMPORTED GLOBAL)
set_target_properties(tolvex::imgui PROPERTIES
    IMPORTED_LOCATION "${TOLVEX_PREFIXE_LINUX}/lib/libimgui.a"
    INTERFACE_INCLUDE_DIRECTORIES "${TOLVEX_PREFIXE_LINUX}/include/imgui"
    INTERFACE_LINK_LIBRARIES "PkgConfig::GLFW;OpenGL::GL;tolvex::freetype;${CMAKE_DL_LIBS}")
unset(_tolvex_deps)
unset(_tolvex_construction)
unset(_tolvex_resultat)

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(tolvex::http INTERFACE IMPORTED)
target_link_libraries(tolvex::http INTERFACE PkgConfig::CURL)

pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
add_library(tolvex::secret INTERFACE IMPORTED)
target_link_libraries(tolvex::secret INTERFACE PkgConfig::SECRET)
