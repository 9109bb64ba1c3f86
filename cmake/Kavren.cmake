# Helpers shared by the subsystem folders.

# kavren_core_library(<name> SOURCES ... DEPENDS ...)
# A Qt-free library: it may link only other *_core targets and the standard library.
function(kavren_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # Includes name their folder from src/: "record/cData.h".
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep MATCHES "^kavren_[a-z]+_core$")
      message(FATAL_ERROR "${name} is core code and may not depend on ${dep}")
    endif()
  endforeach()
endfunction()

# kavren_gtest(<name> SOURCES ... LIBS ... [LABEL core] [TIMEOUT 60])
# A GoogleTest program; its cases are found when the tests run.
function(kavren_gtest name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KAVREN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# kavren_library(<name> SOURCES ... DEPENDS ...)
# The Qt part of a subsystem: its windows, drawing and devices.
function(kavren_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# kavren_qtest(<name> SOURCES ... LIBS ... [LABEL gui] [TIMEOUT 120])
# A QtTest program run offscreen, with its own runtime and configuration folders.
function(kavren_qtest name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL gui)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_compile_definitions(${name} PRIVATE KAVREN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}.scratch)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
    QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR=${scratch}/runtime
    XDG_CONFIG_HOME=${scratch}/config
    HOME=${scratch}/home
    KAVREN_RESOURCES=${CMAKE_BINARY_DIR}/share/kavren
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
    $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  file(MAKE_DIRECTORY ${scratch}/runtime ${scratch}/config ${scratch}/home)
  file(CHMOD ${scratch}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# kavren_build_tool(<name> SOURCES ... LIBS ...)
# A program the build itself runs. It is built without the sanitizers of the
# asan preset, so a report about a system library never fails the build; it
# may therefore link no target built with them (only Qt and headers).
function(kavren_build_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
  target_link_options(${name} PRIVATE -fno-sanitize=all)
endfunction()
