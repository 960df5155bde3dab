# Small helpers so each module's CMakeLists.txt is a few lines and modules can
# be added without touching any other file.

# Sources a unity build must compile on their own (see cmake/BuildSpeed.cmake): two files of
# one batch that each keep a private name of their own (a kDt, a Finger() helper) would clash.
function(_compile_apart)
  foreach(source ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: APART names ${source}, which is not there")
    endif()
  endforeach()
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# add_module_library(<target> DEPS <targets...> [APART <sources...>])
# A static library of every .cpp in the current folder (and subfolders).
function(add_module_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;APART" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  _compile_apart(${ARG_APART})
  pathstrike_precompiled_headers(${target} library)
endfunction()

# An executable of every .cpp in the current folder, or nothing (with a note)
# while the folder has no sources yet. Sets <target>_CREATED in the caller.
function(_module_executable target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${target}: no sources yet, skipped")
    set(${target}_CREATED FALSE PARENT_SCOPE)
    return()
  endif()
  add_executable(${target} ${sources})
  set(${target}_CREATED TRUE PARENT_SCOPE)
endfunction()

# add_module_test(<target> DEPS <targets...> [APART <sources...>] [COST <n>])
# A GoogleTest executable of every .cpp in the current folder; each of its suites becomes a
# CTest entry (cmake/TestSuites.cmake) so ctest -j runs them in parallel. COST puts long suites
# ahead of the short ones on a first run (later runs go by the times CTest measured).
function(add_module_test target)
  cmake_parse_arguments(ARG "" "COST" "DEPS;APART" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  _module_executable(${target})
  if(NOT ${target}_CREATED)
    return()
  endif()
  _compile_apart(${ARG_APART})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  pathstrike_precompiled_headers(${target} test)
  target_compile_definitions(${target} PRIVATE
    PATHSTRIKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PATHSTRIKE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  pathstrike_add_test_suites(${target} ${ARG_COST} "PATHSTRIKE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# add_module_bench(<target> DEPS <targets...>)
function(add_module_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _module_executable(${target})
  if(NOT ${target}_CREATED)
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# add_module_xvfb_test(<name> <test target> <gtest filter> <screen WxH>)
# One CTest entry that runs a test executable's window tests for real under Xvfb with Mesa's
# software GL. The GL driver and D-Bus leak a few blocks whose stacks cannot be unwound, so no
# suppression can name them: leak checking is off for this run only. Each such entry runs a
# folder's window tests in one process, minutes under the sanitizers, so it starts first: one
# started last keeps the other cores idle until it ends.
find_program(XVFB_RUN xvfb-run)
function(add_module_xvfb_test name target filter screen)
  if(NOT XVFB_RUN OR NOT TARGET ${target})
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 ${screen}x24" $<TARGET_FILE:${target}> --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 300
    COST 100)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(add_module_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)
