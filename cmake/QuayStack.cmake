# Build helpers shared by every folder. Each library or test binary is the set of sources found in
# its folders, so adding a file needs no edit here; a folder with no sources yet adds no target.

if(QS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12 at -O2 and above reports overlapping copies inside std::string's operator+ ("+" + text) that
# cannot happen (its bug 105651); GCC 13 no longer does.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# Output folder of the game binary; its resources live beside it in "resources/".
set(QS_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)
set(QS_RESOURCE_DIR ${QS_RUNTIME_DIR}/resources)

function(qs_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# qs_library(NAME DIRS dir... DEPS target... [SKIP dir...]): the sources of the SKIP folders stay out.
function(qs_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;SKIP" ${ARGN})
  qs_sources(found ${ARG_DIRS})
  set(files)
  foreach(file IN LISTS found)
    set(skipped FALSE)
    foreach(dir IN LISTS ARG_SKIP)
      set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
      if(inside)
        set(skipped TRUE)
      endif()
    endforeach()
    if(NOT skipped)
      list(APPEND files ${file})
    endif()
  endforeach()
  if(files)
    add_library(${name} STATIC ${files})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# qs_test(NAME DIRS dir... DEPS target...): a GoogleTest binary whose cases CTest lists one by one.
function(qs_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LABELS" ${ARGN})
  qs_sources(files ${ARG_DIRS})
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  set_property(GLOBAL APPEND PROPERTY QS_TEST_BINARIES ${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QS_RESOURCE_DIR="${QS_RESOURCE_DIR}"
                                             QS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QS_BINARY="${QS_RUNTIME_DIR}/quaystack")
  set(properties LABELS "${ARG_LABELS}" ENVIRONMENT "QS_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  # Tests that open windows share the run's one display, and some move its real pointer and press its
  # keys (xdotool, XTest): two at once would click into each other's windows. They take turns.
  if("window" IN_LIST ARG_LABELS OR "e2e" IN_LIST ARG_LABELS)
    list(APPEND properties RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
