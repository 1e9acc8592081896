# Every dependency is a Debian package installed by scripts/deps.
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(cxxopts REQUIRED)
include(GoogleTest)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# stb ships headers and one library with the implementations compiled in.
add_library(qs_stb INTERFACE)
target_include_directories(qs_stb INTERFACE /usr/include/stb)
target_link_libraries(qs_stb INTERFACE stb)

add_library(qs_tweeny INTERFACE)
target_include_directories(qs_tweeny INTERFACE /usr/include/tweeny)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
