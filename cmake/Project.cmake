# Helpers that give every folder the same shape: one library target, one
# <folder>_tests executable registered with CTest, programs split into a
# library plus a thin entry so tests can link the program's code.

set(MS_WARNINGS -Wall -Wextra)

# Test programs check behaviour, not speed: unoptimised they compile in about two thirds of
# the time, and line tables alone (enough for a crash's backtrace) save a quarter more. The
# code they test stays optimised, with full debug information, in its libraries.
set(MS_TEST_OPTIONS -O0 -g1)

# Compiling a folder's sources a batch at a time parses each shared header once per batch.
option(MS_UNITY "Compile each library's and test program's sources in batches of MS_UNITY_BATCH" ON)
set(MS_UNITY_BATCH 8 CACHE STRING "Sources per batch when MS_UNITY is on")

# Replaces the C++ sources of a target by batch files that include them. The batch files
# name their sources relative to themselves, so two clones of the tree produce the same
# batch files and a shared compiler cache serves both. A source whose file-local names
# would clash with a neighbour's sets SKIP_UNITY_BUILD_INCLUSION and compiles alone; a batch
# never spans it, so the objects keep the sources' order (a test program registers its
# tests, and runs them, in that order).
function(_ms_unity target)
  if(NOT MS_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(ordered "")
  set(batch "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS srcs)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT src MATCHES "\\.cpp$" OR skip)
      _ms_unity_flush()
      list(APPEND ordered ${src})
      continue()
    endif()
    # Left out of the target rather than marked header-only: a fuzz target or benchmark may
    # compile the same file itself.
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_BINARY_DIR}/unity ${src})
    string(APPEND batch "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL MS_UNITY_BATCH)
      _ms_unity_flush()
    endif()
  endforeach()
  _ms_unity_flush()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered})
  # Included from a batch file, a source counts as a header to GCC, which then warns about
  # its own file-local types; in a source compiled once that hazard does not exist.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Ends the batch _ms_unity is collecting (a macro: it works on that function's variables).
macro(_ms_unity_flush)
  if(count GREATER 0)
    set(_batch_file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
    # CONFIGURE rewrites the file only when its text changes, so a re-run of CMake rebuilds nothing.
    file(CONFIGURE OUTPUT ${_batch_file} CONTENT "// Generated: one batch of ${target}'s sources.\n${batch}" @ONLY)
    list(APPEND ordered ${_batch_file})
    math(EXPR index "${index} + 1")
    set(batch "")
    set(count 0)
  endif()
endmacro()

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
    _ms_unity(${A_NAME})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${A_INCLUDE})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS} ${A_SYSTEM_DEPS})
  endif()
endfunction()

# Seconds the longest tests take, roughly (what counts is their order). CTest starts tests in descending
# COST: the longest begin at once instead of last, when the other core would run out of work.
set(MS_TEST_COSTS
  medalbank_game_end_to_end 290 cabinet_all_titles 150 medalbank_tests 140 cabinet_tests 130
  decapoker_scripted_player 105 zephyr_scripted_player 100 e2e_money_displays 100 PlumaReader_tests 80
  testmenu_bookkeeping_pages 75 nocturne_scripted_player 65 medalslots_frame_meter 60 regent_scripted_player 55
  nocturne_screen_layout 55 medalbank_notice_text 50 e2e_slow_sync_payout 45 e2e_slow_sync_payout_nocturne 45
  e2e_slow_sync_payout_decapoker 45 e2e_slow_sync_payout_regent 45 e2e_slow_sync_payout_mosaicdepico 45
  e2e_pick_touches 45 medalslots_service_panels_zephyr 40 medalslots_service_panels_decapoker 40
  medalslots_coin_exchange_decapoker 40 medalslots_coin_exchange_zephyr 35 zephyr_screen_layout 35
  PlumaReader_service 35 testmenu_network_test 35 mosaicdepico_scripted_player 30
  framework_missing_data_files 30 platform_tests 30 decapoker_screen_layout 30 vaultlink_tests 30
  mosaicdepico_screen_layout 25 testmenu_end_to_end 20 medalslots_end_to_end 20
  medalslots_end_to_end_all_boards 20 dataset_tests 20 regent_screen_layout 20 medalslots_platform_mode 15
  zircon_tests 15 medalslots_demo_menu 15 medalslots_sound_channels 15 medalslots_startup_screens 15
  slotpayout_tests 10 medalslots_service_menu 10)

# Gives the current folder's tests their cost from MS_TEST_COSTS (deferred to the folder's end,
# when its add_test calls have all run).
function(_ms_test_costs)
  set(costs ${MS_TEST_COSTS})
  while(costs)
    list(POP_FRONT costs test seconds)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST ${seconds})
    endif()
  endwhile()
endfunction()

# ms_tests([NAME n] DEPS ...): tests/*.cpp of the current folder become
# <folder>_tests, registered with CTest under that name.
function(ms_tests)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  if(NOT MS_BUILD_TESTS)
    return()
  endif()
  cmake_language(DEFER CALL _ms_test_costs)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT A_NAME)
    set(A_NAME ${folder}_tests)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_compile_options(${A_NAME} PRIVATE ${MS_WARNINGS} ${MS_TEST_OPTIONS})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads
                        ms_test_paths)
  _ms_unity(${A_NAME})
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  set_tests_properties(${A_NAME} PROPERTIES TIMEOUT 1200)
endfunction()

# MS_SOURCE_DIR and MS_BINARY_DIR name the trees for test code. They are defined in one object
# of this build tree and forced into every test source by name, so no test object carries
# the tree's path and clones of the tree share their compiler cache.
function(_ms_test_paths)
  set(file ${CMAKE_BINARY_DIR}/ms_test_paths/TestPaths.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "// Generated: where this build's source and build trees are.
#include \"ms_test_paths.h\"
extern \"C\" const char ms_source_dir[] = \"${CMAKE_SOURCE_DIR}\";
extern \"C\" const char ms_binary_dir[] = \"${CMAKE_BINARY_DIR}\";
")
  add_library(ms_test_paths STATIC ${file})
  target_include_directories(ms_test_paths PUBLIC ${CMAKE_SOURCE_DIR}/cmake/include)
  target_compile_options(ms_test_paths INTERFACE "SHELL:-include ms_test_paths.h")
endfunction()
if(MS_BUILD_TESTS)
  _ms_test_paths()
endif()

# ms_test_strings(<target> NAME value ...): string constants for a test program that name
# paths of this tree (generator expressions allowed). Like MS_SOURCE_DIR they live in one
# generated object, and a forced header makes each NAME an expression, so the program's
# other objects stay the same in every clone.
function(ms_test_strings target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings)
  set(decl "// Generated: path constants of ${target}.\n#pragma once\n")
  set(def "// Generated: path constants of ${target} in this build tree.\n")
  while(ARGN)
    list(POP_FRONT ARGN name value)
    string(APPEND decl "extern \"C\" const char ms_${name}[];\n#define ${name} ms_${name}\n")
    string(APPEND def "extern \"C\" const char ms_${name}[] = \"${value}\";\n")
  endwhile()
  file(GENERATE OUTPUT ${dir}/${target}_strings.h CONTENT "${decl}")
  file(GENERATE OUTPUT ${dir}/${target}_strings.cpp CONTENT "${def}")
  target_sources(${target} PRIVATE ${dir}/${target}_strings.cpp)
  target_include_directories(${target} PRIVATE ${dir})
  target_compile_options(${target} PRIVATE "SHELL:-include ${target}_strings.h")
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
    _ms_unity(${A_NAME}_lib)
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
