# Run by CTest (as a test include file) for a QtTest program registered with
# kavren_qtest(... EACH_FUNCTION): one test per test function of the program,
# named <program>.<function>, so that CTest can run them side by side. The
# program is asked for its functions (-functions) when it is newer than the
# list kept from the last time.
#
# Set by the include file that calls it: KAVREN_QT_CMAKE (the cmake program),
# KAVREN_QT_EXE, KAVREN_QT_NAME, KAVREN_QT_LIST, KAVREN_QT_ENV (a list of
# NAME=VALUE), KAVREN_QT_SCRATCH (the program's folders) and KAVREN_QT_PROPERTIES.

if(NOT EXISTS "${KAVREN_QT_EXE}")
  add_test("${KAVREN_QT_NAME}_NOT_BUILT" "${KAVREN_QT_EXE}")
  return()
endif()

if(NOT EXISTS "${KAVREN_QT_LIST}" OR "${KAVREN_QT_EXE}" IS_NEWER_THAN "${KAVREN_QT_LIST}")
  execute_process(
    COMMAND "${KAVREN_QT_CMAKE}" -E env ${KAVREN_QT_ENV} "${KAVREN_QT_EXE}" -functions
    OUTPUT_VARIABLE functions
    RESULT_VARIABLE status
    TIMEOUT 60)
  if(NOT status EQUAL 0)
    add_test("${KAVREN_QT_NAME}_NOT_LISTED" "${KAVREN_QT_EXE}" -functions)
    return()
  endif()
  file(WRITE "${KAVREN_QT_LIST}" "${functions}")
endif()

file(STRINGS "${KAVREN_QT_LIST}" lines)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\\(\\)$" "" function "${line}")
  if(function STREQUAL "")
    continue()
  endif()
  set(test "${KAVREN_QT_NAME}.${function}")
  # Each function gets folders of its own, so that functions running side by
  # side never share preferences or a runtime folder.
  set(scratch "${KAVREN_QT_SCRATCH}/${function}")
  string(REPLACE "${KAVREN_QT_SCRATCH}/" "${scratch}/" env "${KAVREN_QT_ENV}")
  file(MAKE_DIRECTORY "${scratch}/runtime" "${scratch}/config" "${scratch}/home")
  file(CHMOD "${scratch}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test("${test}" "${KAVREN_QT_CMAKE}" -E env ${env} "${KAVREN_QT_EXE}" "${function}")
  set_tests_properties("${test}" PROPERTIES ${KAVREN_QT_PROPERTIES})
endforeach()
