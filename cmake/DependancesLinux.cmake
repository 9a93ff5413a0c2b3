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

# libimgui.a already holds the core, imgui_stdlib and the GLFW and OpenGL 3
# backends.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
find_package(OpenGL REQUIRED)
add_library(tolvex::imgui INTERFACE IMPORTED)
target_link_libraries(tolvex::imgui INTERFACE PkgConfig::IMGUI PkgConfig::GLFW OpenGL::GL ${CMAKE_DL_LIBS})

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(tolvex::http INTERFACE IMPORTED)
target_link_libraries(tolvex::http INTERFACE PkgConfig::CURL)

pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
add_library(tolvex::secret INTERFACE IMPORTED)
target_link_libraries(tolvex::secret INTERFACE PkgConfig::SECRET)
