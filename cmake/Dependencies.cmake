# Every third-party library comes from a Debian package (see scripts/deps).
# Each is exposed as an imported target named dep::<name>, so module
# CMakeLists files never spell out include paths or library names.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(dep::sdl2 INTERFACE IMPORTED)
target_link_libraries(dep::sdl2 INTERFACE SDL2::SDL2)
add_library(dep::json INTERFACE IMPORTED)
target_link_libraries(dep::json INTERFACE nlohmann_json::nlohmann_json)
add_library(dep::spdlog INTERFACE IMPORTED)
target_link_libraries(dep::spdlog INTERFACE spdlog::spdlog)
add_library(dep::cli11 INTERFACE IMPORTED)
target_link_libraries(dep::cli11 INTERFACE CLI11::CLI11)
add_library(dep::bullet INTERFACE IMPORTED)
target_link_libraries(dep::bullet INTERFACE PkgConfig::BULLET)
add_library(dep::glew INTERFACE IMPORTED)
target_link_libraries(dep::glew INTERFACE PkgConfig::GLEW OpenGL::GL)
add_library(dep::sqlite INTERFACE IMPORTED)
target_link_libraries(dep::sqlite INTERFACE PkgConfig::SQLITE3)
add_library(dep::stb INTERFACE IMPORTED)
target_link_libraries(dep::stb INTERFACE PkgConfig::STB)
add_library(dep::imgui INTERFACE IMPORTED)
target_link_libraries(dep::imgui INTERFACE PkgConfig::IMGUI)

# Recast/Detour ships no CMake or pkg-config files in Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(dep::recast INTERFACE IMPORTED)
target_include_directories(dep::recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(dep::recast INTERFACE ${RECAST_DetourTileCache_LIBRARY}
  ${RECAST_DetourCrowd_LIBRARY} ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})

# tweeny is header-only.
find_path(TWEENY_INCLUDE_DIR tweeny/tween.h REQUIRED)
add_library(dep::tweeny INTERFACE IMPORTED)
target_include_directories(dep::tweeny INTERFACE ${TWEENY_INCLUDE_DIR})

find_file(DEJAVU_SANS_TTF DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
