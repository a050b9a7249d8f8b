# Helpers shared by every folder's CMakeLists.

# robots_library(<name> <folder> [FLAT] [NO_UNITY] [EXCLUDE <sub-folders>...] [DEPS <libraries>...])
# One static library per source folder: every .cpp below the folder belongs to it (FLAT: only the folder's own
# files, when its sub-folders are libraries of their own; EXCLUDE: all but the named sub-folders, when some of
# its sub-folders are libraries of their own and the rest are rooms of this one; NO_UNITY: compiled file by file, for sources that each
# keep file-local names of their own). DEPS names the libraries its code really calls: engine libraries,
# platform libraries and outside packages. A program links a library and what it names, nothing
# more, so a call into a library that is not named (an engine folder reaching into game/ or shell/) fails to link.
# Where a lower layer must call up, the upper layer registers a callback at start-up.
function(robots_library name folder)
  cmake_parse_arguments(ARG "FLAT;NO_UNITY" "" "DEPS;EXCLUDE" ${ARGN})
  robots_sources(sources ${PROJECT_SOURCE_DIR}/${folder} "${ARG_FLAT}" "${ARG_EXCLUDE}")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY ROBOTS_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  list(LENGTH sources count)
  if(QOR_UNITY AND NOT ARG_NO_UNITY AND count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  robots_precompiled_headers(${name})
  # The layer check: every object of the library linked with only what DEPS names, so that a call into
  # anything else fails the build even while no program uses the code that makes it. The sanitized build
  # links the same libraries with the same DEPS: the plain build's check holds for it.
  if(QOR_SANITIZE)
    return()
  endif()
  # The check's empty main is compiled once and shared by every library's check.
  if(NOT TARGET robots_layer_check)
    add_library(robots_layer_check OBJECT ${PROJECT_SOURCE_DIR}/cmake/layer_check.cpp)
  endif()
  add_executable(${name}_layers $<TARGET_OBJECTS:robots_layer_check> $<TARGET_OBJECTS:${name}>)
  target_link_libraries(${name}_layers PRIVATE ${ARG_DEPS})
  # Only the symbols matter here: leaving the debug sections out keeps the extra link cheap.
  target_link_options(${name}_layers PRIVATE -Wl,--strip-debug)
endfunction()

# robots_sources(<variable> <directory> <flat> <excluded sub-folders>): the .cpp files of a library or test
# program, as robots_library and robots_tests describe.
function(robots_sources variable directory flat excluded)
  if(flat)
    file(GLOB sources CONFIGURE_DEPENDS ${directory}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${directory}/*.cpp)
  endif()
  foreach(sub ${excluded})
    list(FILTER sources EXCLUDE REGEX "^${directory}/${sub}/")
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The standard headers nearly every source file takes, compiled once and shared by all libraries.
function(robots_precompiled_headers name)
  if(TARGET robots_pch)
    target_precompile_headers(${name} REUSE_FROM robots_pch)
  else()
    target_precompile_headers(${name} PRIVATE
      <cstdint> <cstddef> <cstring> <cstdio> <cstdarg> <cmath> <algorithm> <vector> <string> <memory>)
  endif()
endfunction()

# robots_tests(<name> <folder> [FLAT] [NO_UNITY] [EXCLUDE <sub-folders>...] [SHARDS <n>] [COST <seconds>]
#              [SUPPORT <test support library>] [DEPS <libraries>...])
# One test program per tested folder, from every .cpp under tests/<folder> (FLAT: only the folder's own
# files; EXCLUDE: all but the named sub-folders). It links the folder's own library (the folder's path with "_"
# for "/", when there is one), the libraries DEPS names, and the test support (SUPPORT names it; test_support by default): not the whole engine.
# The program's tests run in one process, a ctest entry named after the program: starting and ending a process
# costs more than most tests do (a third of a second under the sanitizers), so a process per test would
# spend more time there than in the tests. SHARDS <n> splits a long program into n entries that run side by
# side ("<name>.1of<n>", ...: GoogleTest's sharding, every test in exactly one). A failing entry's output ends
# with the failed tests' names; a program that crashes or ends inside a test names that test last.
# COST <seconds>: about how long each of its entries runs; ctest starts the costliest first (a fresh build has
# no timings of its own yet), so that the long ones do not start last and hold up the end of the run.
# SOLO <Suite.Test=seconds>...: tests that take a large part of the program's time (most run the game program) run
# as entries of their own ("<name>.<Suite.Test>", COST the seconds given: about their time under the sanitizers),
# and the program's other entries leave them out (ROBOTS_TEST_ONLY and ROBOTS_TEST_SKIP, read by TS_Main): GoogleTest's
# shards split by count, not by time, and one shard holding several such tests would end the run long after
# the rest.
# The entries draw on one thread (ROBOTS_DRAW_THREADS=1, also in the game programs they start): ctest runs as
# many entries as there are CPUs, and drawing helpers that wait for work spin on CPUs the other entries need.
# OWN_DRAW_THREADS keeps the drawing threads the CPUs give, for the tests of the threads themselves.
# One test alone: GTEST_FILTER='Suite.Test' ctest --preset default -R '^<name>' (or run build/bin/<name>).
function(robots_tests name folder)
  cmake_parse_arguments(ARG "FLAT;NO_UNITY;OWN_DRAW_THREADS" "SUPPORT;SHARDS;COST" "DEPS;SOLO;EXCLUDE" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT test_support)
  endif()
  robots_sources(sources ${PROJECT_SOURCE_DIR}/tests/${folder} "${ARG_FLAT}" "${ARG_EXCLUDE}")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" library ${folder})
  if(NOT TARGET ${library})
    set(library "")
  endif()
  add_executable(${name} ${sources})
  # The test support comes first: the helpers a test uses take their engine symbols from the libraries after it.
  target_link_libraries(${name} PRIVATE ${ARG_SUPPORT} ${library} ${ARG_DEPS} GTest::gtest GTest::gmock)
  list(LENGTH sources count)
  # Test files go 32 to a batch: the headers they share are compiled once for more of them.
  if(QOR_UNITY AND NOT ARG_NO_UNITY AND count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
  endif()
  if(TARGET robots_test_pch)
    target_precompile_headers(${name} REUSE_FROM robots_test_pch)
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <vector> <string> <cstring> <cstdint>)
  endif()
  set(environment "ROBOTS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(NOT ARG_OWN_DRAW_THREADS)
    list(APPEND environment "ROBOTS_DRAW_THREADS=1")
  endif()
  set(solos "")
  foreach(solo ${ARG_SOLO})
    string(REGEX MATCH "^([^=]+)=([0-9]+)$" matched "${solo}")
    if(NOT matched)
      message(FATAL_ERROR "robots_tests(${name}): SOLO ${solo} is not <Suite.Test>=<seconds>")
    endif()
    add_test(NAME ${name}.${CMAKE_MATCH_1} COMMAND ${name})
    set_tests_properties(${name}.${CMAKE_MATCH_1} PROPERTIES COST ${CMAKE_MATCH_2}
      ENVIRONMENT "${environment};ROBOTS_TEST_ONLY=${CMAKE_MATCH_1}")
    list(APPEND solos ${CMAKE_MATCH_1})
  endforeach()
  if(solos)
    string(REPLACE ";" ":" skip "${solos}")
    list(APPEND environment "ROBOTS_TEST_SKIP=${skip}")
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    set(entries ${name})
  else()
    math(EXPR last "${ARG_SHARDS} - 1")
    set(entries "")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      add_test(NAME ${name}.${number}of${ARG_SHARDS} COMMAND ${name})
      set_tests_properties(${name}.${number}of${ARG_SHARDS} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND entries ${name}.${number}of${ARG_SHARDS})
    endforeach()
  endif()
  if(ARG_COST)
    set_tests_properties(${entries} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()

# robots_engine: every library, for the programs that may take any part of the engine (benchmarks, fuzz
# targets, tools). Libraries and tests never link it.
function(robots_engine_target)
  get_property(libraries GLOBAL PROPERTY ROBOTS_LIBRARIES)
  string(REPLACE ";" "," grouped "${libraries}")
  add_library(robots_engine INTERFACE)
  # One rescanned group: the platform models and the support library's start-up call one another.
  target_link_libraries(robots_engine INTERFACE "$<LINK_GROUP:RESCAN,${grouped}>")
endfunction()
