# Run by CTest (from the include file pathstrike_add_test_suites writes): lists the suites of
# one GoogleTest program, when the program is newer than the last list, and adds one entry per
# suite. A program that cannot list its tests becomes one failing entry named after it, so the
# run reports it instead of quietly having fewer tests.
set(program ${PATHSTRIKE_SUITES_PROGRAM})
set(list ${PATHSTRIKE_SUITES_LIST})
get_filename_component(program_name ${program} NAME)

if(NOT EXISTS ${list} OR ${program} IS_NEWER_THAN ${list})
  execute_process(COMMAND ${program} --gtest_list_tests
    WORKING_DIRECTORY ${PATHSTRIKE_SUITES_WORKING_DIRECTORY}
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    string(REPLACE "\n" " " errors "${errors}")
    add_test(${program_name}_cannot_list ${CMAKE_COMMAND} -E echo
      "${program} --gtest_list_tests failed (${result}): ${errors}")
    set_tests_properties(${program_name}_cannot_list PROPERTIES WILL_FAIL TRUE)
    return()
  endif()
  set(script "")
  # A suite line ends in a dot, with a type parameter after it for a typed suite
  # ("Steps/PathstrikeHeadlessRun." or "Typed/0.  # TypeParam = int"); case lines are indented.
  # Matched in the whole text, as a parameter shown on a case line may hold list separators.
  string(REGEX MATCHALL "\n[^ \n#][^ \n]*\\." suites "\n${listing}")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${PATHSTRIKE_SUITES_WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[${PATHSTRIKE_SUITES_ENVIRONMENT}]==]"
      " COST ${PATHSTRIKE_SUITES_COST}"
      # Every case skipped (a window suite without a display) is a skipped entry, not a pass.
      " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests]==])\n")
  endforeach()
  file(WRITE ${list} "${script}")
endif()
include(${list})
