# Cross-build for Windows x86-64 with MinGW-w64 (GCC, posix thread model).
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLVEX_TRIPLET x86_64-w64-mingw32)

# The -posix variants: std::thread and std::mutex need the winpthreads model.
set(CMAKE_C_COMPILER ${TOLVEX_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVEX_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVEX_TRIPLET}-windres)
# The "-posix" suffix defeats CMake's prefix guess, which would pick the host ar.
find_program(CMAKE_AR NAMES ${TOLVEX_TRIPLET}-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES ${TOLVEX_TRIPLET}-ranlib REQUIRED)

# The Windows dependency prefix built by tools/dependances-windows.sh.
# Try-compile projects have their own binary dir but need no dependency.
if(DEFINED TOLVEX_PREFIXE_WINDOWS)
    set(_tolvex_prefixe "${TOLVEX_PREFIXE_WINDOWS}")
else()
    set(_tolvex_prefixe "${CMAKE_BINARY_DIR}/deps/prefix")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVEX_TRIPLET} "${_tolvex_prefixe}")
unset(_tolvex_prefixe)

# Host tools are found on the host; libraries, headers and packages only in
# the roots above, never in the Linux /usr.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: libgcc, libstdc++ and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Debian's wine script runs 64-bit programs through wine64 when wine32 is
# absent; its wine32 hint is silenced by WINEDEBUG=-all.
find_program(TOLVEX_WINE NAMES wine wine64 wine-stable
    PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TOLVEX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TOLVEX_WINE}")
endif()
