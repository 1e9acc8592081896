# The browser build's dependencies, under the same target names as the desktop's
# (cmake/Dependencies.cmake), so the engine, platform and game folders build unchanged.
#
# SDL2, SDL2_mixer, Bullet, Dear ImGui and stb come from the prefix scripts/web-deps builds with
# emscripten. The header-only Debian packages are reached through a folder of links to their own
# folders: putting /usr/include itself on the search path would put the desktop's C library
# headers before emscripten's.
set(QS_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH "Prefix of the emscripten-built libraries (scripts/web-deps)")
if(NOT EXISTS ${QS_WEB_DEPS}/.complete)
  message(FATAL_ERROR "No emscripten-built libraries in ${QS_WEB_DEPS}: run scripts/web-deps first")
endif()

set(QS_WEB_HEADERS ${CMAKE_BINARY_DIR}/header-links)
file(MAKE_DIRECTORY ${QS_WEB_HEADERS})
foreach(entry nlohmann glm cxxopts.hpp tweeny stb)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${QS_WEB_HEADERS}/${entry} SYMBOLIC)
endforeach()

# qs_web_target(NAME INCLUDES dir... LIBS lib...)
function(qs_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  set(paths)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND paths ${QS_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
endfunction()

qs_web_target(nlohmann_json::nlohmann_json INCLUDES ${QS_WEB_HEADERS})
qs_web_target(glm::glm INCLUDES ${QS_WEB_HEADERS})
qs_web_target(cxxopts::cxxopts INCLUDES ${QS_WEB_HEADERS})
qs_web_target(qs_tweeny INCLUDES ${QS_WEB_HEADERS}/tweeny)
qs_web_target(qs_stb INCLUDES ${QS_WEB_HEADERS}/stb LIBS stb)
qs_web_target(PkgConfig::SDL2 INCLUDES ${QS_WEB_DEPS}/include ${QS_WEB_DEPS}/include/SDL2 LIBS SDL2)
qs_web_target(PkgConfig::SDL2_MIXER INCLUDES ${QS_WEB_DEPS}/include/SDL2 LIBS SDL2_mixer)
qs_web_target(PkgConfig::BULLET INCLUDES ${QS_WEB_DEPS}/include/bullet
              LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath)
qs_web_target(PkgConfig::IMGUI INCLUDES ${QS_WEB_DEPS}/include/imgui LIBS imgui)
# The browser has WebGL 2 itself: no loader.
qs_web_target(PkgConfig::EPOXY)

# C++ exceptions are off by default in emscripten; the game throws and catches them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# libc++ 13 has only the Coroutines TS header (engine/core/CoroutineSupport.h); its compiler warns at
# every co_await that a later LLVM drops it, which this toolchain's fixed version never meets.
add_compile_options(-Wno-deprecated-experimental-coroutine)
