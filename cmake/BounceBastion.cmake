# Shared build settings and helpers for every module.

# Every target links this for the project's warning and sanitizer flags.
add_library(bb_options INTERFACE)
target_compile_options(bb_options INTERFACE -Wall -Wextra -Wpedantic)
if(BB_WERROR)
  target_compile_options(bb_options INTERFACE -Werror)
endif()
if(BB_SANITIZE)
  target_compile_options(bb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(bb_options INTERFACE -fsanitize=address,undefined)
endif()
if(BB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BB_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  # clang 14 cannot emit the function-type check's prologue into a coroutine's split parts
  # once coverage puts them in their own sections ("Cannot represent a difference across
  # sections" on any coroutine), so that one check of -fsanitize=undefined is left out.
  set(bb_fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize=function)
  target_compile_options(bb_options INTERFACE -fsanitize=fuzzer-no-link ${bb_fuzz_sanitizers}
                                              -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(bb_options INTERFACE ${bb_fuzz_sanitizers})
endif()
# Headers are included from the repository root: #include "engine/core/log.h".
target_include_directories(bb_options INTERFACE ${PROJECT_SOURCE_DIR})

# bb_add_library(NAME SOURCES... [DEPS targets...])
function(bb_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC bb_options ${ARG_DEPS})
endfunction()

# bb_add_test(NAME SOURCES... [DEPS targets...]) -- a GoogleTest binary registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

# GoogleTest, GoogleMock and the standard headers every suite pulls in, compiled once and reused
# by every test binary (they share bb_options' flags, so one header fits all). Project headers
# stay out: one edit to them would rebuild every suite.
if(BB_BUILD_TESTS)
  add_library(bb_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
  target_link_libraries(bb_test_pch PRIVATE bb_options GTest::gtest GTest::gmock)
  target_precompile_headers(bb_test_pch PRIVATE
    <gmock/gmock.h> <gtest/gtest.h>
    <algorithm> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
endif()

function(bb_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE bb_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM bb_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bb_add_bench(NAME SOURCES... [DEPS targets...]) -- a Google Benchmark binary (not run by CTest).
function(bb_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE bb_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# bb_add_subdirectories(DIR) -- adds DIR if it has a CMakeLists.txt, otherwise every
# topmost folder below it that has one.
function(bb_add_subdirectories dir)
  set(abs ${PROJECT_SOURCE_DIR}/${dir})
  if(NOT IS_DIRECTORY ${abs})
    return()
  endif()
  if(EXISTS ${abs}/CMakeLists.txt)
    add_subdirectory(${abs} ${PROJECT_BINARY_DIR}/${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${abs}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${child})
      bb_add_subdirectories(${rel})
    endif()
  endforeach()
endfunction()
