# Run by CTest (as a test include file) for a GoogleTest program registered
# with kavren_gtest: one test per test suite of the program, named
# <program>.<suite>, that runs the suite's cases in one process. The program
# is asked for its cases (--gtest_list_tests) when it is newer than the list
# kept from the last time, so new cases are found when the tests run.
#
# One process a suite rather than a case: starting a sanitized process costs
# far more than most cases, and a failing suite still names its failing case
# in its output.
#
# Set by the include file that calls it: KAVREN_GT_EXE, KAVREN_GT_NAME,
# KAVREN_GT_LIST and KAVREN_GT_PROPERTIES.

if(NOT EXISTS "${KAVREN_GT_EXE}")
  add_test("${KAVREN_GT_NAME}_NOT_BUILT" "${KAVREN_GT_EXE}")
  return()
endif()

if(NOT EXISTS "${KAVREN_GT_LIST}" OR "${KAVREN_GT_EXE}" IS_NEWER_THAN "${KAVREN_GT_LIST}")
  execute_process(
    COMMAND "${KAVREN_GT_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE cases
    RESULT_VARIABLE status
    TIMEOUT 60)
  if(NOT status EQUAL 0)
    add_test("${KAVREN_GT_NAME}_NOT_LISTED" "${KAVREN_GT_EXE}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${KAVREN_GT_LIST}" "${cases}")
endif()

# A suite's line starts in the first column and ends with "." (a typed or
# parameterised suite may carry a comment after it); its cases are indented.
file(STRINGS "${KAVREN_GT_LIST}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${KAVREN_GT_NAME}.${suite}")
    add_test("${test}" "${KAVREN_GT_EXE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${test}" PROPERTIES ${KAVREN_GT_PROPERTIES})
  endif()
endforeach()
