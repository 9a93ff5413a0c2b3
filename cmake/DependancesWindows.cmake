# Windows dependencies of the cross-build, under the same target names as the
# Linux side: TBB::tbb, GTest::gtest, GTest::gmock, GTest::gtest_main,
# GTest::gmock_main, tolvex::imgui, tolvex::freetype, tolvex::json,
# tolvex::fmt, tolvex::stb.
# The prefix is built by tools/dependances-windows.sh BUILD_DIR.

set(TOLVEX_PREFIXE_WINDOWS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH
    "Prefix holding the cross-built Windows dependencies")
set(TOLVEX_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH
    "WINEPREFIX for running the Windows tests under Wine")
# wineserver -p refuses a prefix folder that does not exist yet.
file(MAKE_DIRECTORY "${TOLVEX_WINEPREFIX}")

set(_tolvex_prefixe "${TOLVEX_PREFIXE_WINDOWS}")
foreach(_tolvex_dep onetbb freetype imgui googletest)
    if(NOT EXISTS "${_tolvex_prefixe}/.tampons/${_tolvex_dep}")
        cmake_path(GET _tolvex_prefixe PARENT_PATH _tolvex_deps)
        cmake_path(GET _tolvex_deps PARENT_PATH _tolvex_construction)
        message(FATAL_ERROR
            "Windows dependency '${_tolvex_dep}' missing from ${_tolvex_prefixe}.\n"
            "Build the prefix first:\n"
            "  tools/dependances-windows.sh ${_tolvex_construction}")
    endif()
endforeach()

# The toolchain file already roots searches there for the default prefix;
# this covers a prefix given on the command line.
if(NOT _tolvex_prefixe IN_LIST CMAKE_FIND_ROOT_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH "${_tolvex_prefixe}")
endif()
if(NOT _tolvex_prefixe IN_LIST CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_PREFIX_PATH "${_tolvex_prefixe}")
endif()

# Static TBB and gtest refer to Threads::Threads (winpthreads here).
find_package(Threads REQUIRED)
find_package(TBB 2021.8 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
foreach(_tolvex_cible TBB::tbb GTest::gtest GTest::gmock GTest::gtest_main GTest::gmock_main)
    if(NOT TARGET ${_tolvex_cible})
        message(FATAL_ERROR "${_tolvex_cible} not defined by ${_tolvex_prefixe}")
    endif()
endforeach()
# In Debug, TBB_USE_DEBUG turns on the profiling hooks, whose 2021.8 headers
# do not compile with MinGW (char against wchar_t names).
set_property(TARGET TBB::tbb APPEND PROPERTY
    INTERFACE_COMPILE_DEFINITIONS TBB_USE_PROFILING_TOOLS=0)

if(NOT TARGET tolvex::freetype)
    # Static, built from Debian's source package without its optional
    # libraries: the program imports no DLL for it.
    add_library(tolvex::freetype STATIC IMPORTED GLOBAL)
    set_target_properties(tolvex::freetype PROPERTIES
        IMPORTED_LOCATION "${_tolvex_prefixe}/lib/libfreetype.a"
        INTERFACE_INCLUDE_DIRECTORIES "${_tolvex_prefixe}/include/freetype2")
endif()
if(NOT TARGET tolvex::imgui)
    add_library(tolvex::imgui STATIC IMPORTED GLOBAL)
    set_target_properties(tolvex::imgui PROPERTIES
        IMPORTED_LOCATION "${_tolvex_prefixe}/lib/libimgui.a"
        INTERFACE_INCLUDE_DIRECTORIES "${_tolvex_prefixe}/include/imgui"
        # Win32 and Direct3D 11 backends, the Windows clipboard and IME, and
        # the FreeType rasteriser.
        INTERFACE_LINK_LIBRARIES "d3d11;d3dcompiler;dxgi;gdi32;dwmapi;imm32;tolvex::freetype")
endif()

# Header-only Debian libraries, reached through links: putting /usr/include
# itself on the cross compiler's path breaks its own headers.
set(TOLVEX_INCLUDE_LIENS "${CMAKE_BINARY_DIR}/deps/include-liens")
file(MAKE_DIRECTORY "${TOLVEX_INCLUDE_LIENS}")
foreach(_tolvex_lien nlohmann fmt stb)
    set(_tolvex_cible_lien "/usr/include/${_tolvex_lien}")
    if(NOT IS_DIRECTORY "${_tolvex_cible_lien}")
        message(FATAL_ERROR "${_tolvex_cible_lien} missing (install nlohmann-json3-dev, libfmt-dev, libstb-dev)")
    endif()
    set(_tolvex_chemin "${TOLVEX_INCLUDE_LIENS}/${_tolvex_lien}")
    set(_tolvex_actuel "")
    if(IS_SYMLINK "${_tolvex_chemin}")
        file(READ_SYMLINK "${_tolvex_chemin}" _tolvex_actuel)
    endif()
    if(NOT _tolvex_actuel STREQUAL _tolvex_cible_lien)
        file(REMOVE_RECURSE "${_tolvex_chemin}")
        file(CREATE_LINK "${_tolvex_cible_lien}" "${_tolvex_chemin}" SYMBOLIC)
    endif()
endforeach()

if(NOT TARGET tolvex::json)
    add_library(tolvex::json INTERFACE IMPORTED GLOBAL)
    set_target_properties(tolvex::json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${TOLVEX_INCLUDE_LIENS}")
endif()
if(NOT TARGET tolvex::fmt)
    add_library(tolvex::fmt INTERFACE IMPORTED GLOBAL)
    set_target_properties(tolvex::fmt PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${TOLVEX_INCLUDE_LIENS}"
        INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
endif()
if(NOT TARGET tolvex::stb)
    # The stb_image_write implementation is compiled by our own sources.
    add_library(tolvex::stb INTERFACE IMPORTED GLOBAL)
    set_target_properties(tolvex::stb PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${TOLVEX_INCLUDE_LIENS}")
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(WARNING "wine not found: the Windows tests cannot run here (install wine wine64)")
endif()

unset(_tolvex_prefixe)
unset(_tolvex_deps)
unset(_tolvex_construction)
unset(_tolvex_dep)
unset(_tolvex_cible)
unset(_tolvex_lien)
unset(_tolvex_cible_lien)
unset(_tolvex_chemin)
unset(_tolvex_actuel)
