# Helpers shared by every folder's CMakeLists.

# robots_library(<name> <folder> [FLAT] [DEPS <outside libraries>...])
# Engine libraries name no engine library as a dependency: executables link them all (robots_engine).
# One static library per source folder: every .cpp below the folder belongs to it (FLAT: only the
# folder's own files, when its sub-folders are libraries of their own).
function(robots_library name folder)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY ROBOTS_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  list(LENGTH sources count)
  if(QOR_UNITY AND count GREATER 8)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_precompile_headers(${name} PRIVATE
    <cstdint> <cstddef> <cstring> <cstdio> <cstdarg> <cmath> <algorithm> <vector> <string> <memory>)
endfunction()

# robots_tests(<name> <folder> [FLAT])
# One test executable per tested library, from every .cpp under tests/<folder>.
function(robots_tests name folder)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support robots_engine GTest::gtest GTest::gmock)
  list(LENGTH sources count)
  if(QOR_UNITY AND count GREATER 8)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <vector> <string> <cstring> <cstdint>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ROBOTS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# robots_engine: every engine library in one rescanned link group. The console program is one image whose
# parts call each other in both directions (the support library's fatal path calls the render device, the
# maths calls the shell's random source), so executables link the whole set and let the linker sort it out.
function(robots_engine_target)
  get_property(libraries GLOBAL PROPERTY ROBOTS_LIBRARIES)
  string(REPLACE ";" "," grouped "${libraries}")
  add_library(robots_engine INTERFACE)
  target_link_libraries(robots_engine INTERFACE "$<LINK_GROUP:RESCAN,${grouped}>" ZLIB::ZLIB SDL2::SDL2)
  target_include_directories(robots_engine INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()
