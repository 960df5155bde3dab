# One CTest entry per GoogleTest suite rather than per test case.
#
# Each CTest entry is a process: under the sanitizers a test program takes about 0.2 s to start
# and to check for leaks at exit, longer than most of our test cases take to run. A suite's cases
# run in one process, in the order GoogleTest gives them, exactly as running the program itself
# does; a failing case is still named in the output CTest shows. The list is read from the
# program when CTest starts and again only after the program is rebuilt.
#
# PATHSTRIKE_CTEST_PER_SUITE=OFF gives every case its own entry (gtest_discover_tests), for
# running one case by name with `ctest -R`.
option(PATHSTRIKE_CTEST_PER_SUITE "One CTest entry per GoogleTest suite (OFF: one per test case)" ON)

set(_pathstrike_list_suites_script ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

# pathstrike_add_test_suites(<target> <cost> <environment>)
function(pathstrike_add_test_suites target cost environment)
  if(NOT PATHSTRIKE_CTEST_PER_SUITE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}" COST ${cost})
    return()
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PATHSTRIKE_SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(PATHSTRIKE_SUITES_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(PATHSTRIKE_SUITES_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(PATHSTRIKE_SUITES_ENVIRONMENT [==[${environment}]==])
set(PATHSTRIKE_SUITES_COST [==[${cost}]==])
include([==[${_pathstrike_list_suites_script}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
