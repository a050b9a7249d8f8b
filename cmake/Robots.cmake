# Helpers shared by every folder's CMakeLists.

# robots_library(<name> <folder> [DEPS ...])
# One static library per source folder: every .cpp below the folder belongs to it.
function(robots_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  list(LENGTH sources count)
  if(QOR_UNITY AND count GREATER 8)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_precompile_headers(${name} PRIVATE
    <cstdint> <cstddef> <cstring> <cstdio> <cstdarg> <cmath> <algorithm> <vector> <string> <memory>)
endfunction()

# robots_tests(<name> <folder> DEPS ...)
# One test executable per tested library, from every .cpp under tests/<folder>.
function(robots_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  list(LENGTH sources count)
  if(QOR_UNITY AND count GREATER 8)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <vector> <string> <cstring> <cstdint>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ROBOTS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
