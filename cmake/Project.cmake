# Helpers that give every folder the same shape: one library target, one
# <folder>_tests executable registered with CTest, programs split into a
# library plus a thin entry so tests can link the program's code.

set(MS_WARNINGS -Wall -Wextra)

# Sources of a folder: every .cpp/.c below it except tests/ and the entry file.
function(_ms_sources out dir exclude)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  list(FILTER srcs EXCLUDE REGEX "/fuzz/")
  if(exclude)
    list(FILTER srcs EXCLUDE REGEX "/${exclude}$")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# ms_library(NAME n [INCLUDE dir] [DEPS ...] [SYSTEM_DEPS ...])
# INCLUDE is the directory callers put on their include path (default: the
# folder's parent, so headers are reached as "<folder>/Header.h").
function(ms_library)
  cmake_parse_arguments(A "" "NAME;INCLUDE" "DEPS;SYSTEM_DEPS" ${ARGN})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(NOT A_INCLUDE)
    set(A_INCLUDE ${parent})
  endif()
  _ms_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} "")
  if(srcs)
    add_library(${A_NAME} STATIC ${srcs})
    target_include_directories(${A_NAME} PUBLIC ${A_INCLUDE})
    target_compile_options(${A_NAME} PRIVATE ${MS_WARNINGS})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS} ${A_SYSTEM_DEPS})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${A_INCLUDE})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS} ${A_SYSTEM_DEPS})
  endif()
endfunction()

# ms_tests([NAME n] DEPS ...): tests/*.cpp of the current folder become
# <folder>_tests, registered with CTest under that name.
function(ms_tests)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  if(NOT MS_BUILD_TESTS)
    return()
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT A_NAME)
    set(A_NAME ${folder}_tests)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_compile_options(${A_NAME} PRIVATE ${MS_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${A_NAME} PRIVATE
    MS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  set_tests_properties(${A_NAME} PROPERTIES TIMEOUT 600)
endfunction()

# ms_program(NAME n [MAIN Main.cpp] [DEPS ...]): the folder's sources except
# MAIN become the library <n>_lib; MAIN links it into the program <n>.
function(ms_program)
  cmake_parse_arguments(A "" "NAME;MAIN" "DEPS" ${ARGN})
  if(NOT A_MAIN)
    set(A_MAIN Main.cpp)
  endif()
  _ms_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${A_MAIN})
  if(srcs)
    add_library(${A_NAME}_lib STATIC ${srcs})
    target_include_directories(${A_NAME}_lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${A_NAME}_lib PRIVATE ${MS_WARNINGS})
    target_link_libraries(${A_NAME}_lib PUBLIC ${A_DEPS})
  else()
    add_library(${A_NAME}_lib INTERFACE)
    target_include_directories(${A_NAME}_lib INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${A_NAME}_lib INTERFACE ${A_DEPS})
  endif()
  add_executable(${A_NAME} ${A_MAIN})
  target_compile_options(${A_NAME} PRIVATE ${MS_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_NAME}_lib)
endfunction()

# ms_bench(NAME n SOURCES ... DEPS ...): a Google Benchmark program under bench/.
# Benchmarks build in CI but are never run as tests.
function(ms_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE ${MS_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
