# Helpers shared by the subsystem folders.

# The subsystems' libraries are static by default, so the application is one
# program. The sanitizer build makes them shared: every one of its many test
# programs would otherwise carry its own instrumented copy of nearly the whole
# application, some gigabytes on disk in all.
option(KAVREN_SHARED_LIBS "Build the subsystems' libraries as shared libraries" OFF)
if(KAVREN_SHARED_LIBS)
  set(KAVREN_LIBRARY_TYPE SHARED)
  # An installed program finds them in a folder of their own beside its own
  # (KavrenInstall.cmake), wherever the prefix is moved.
  set(KAVREN_INSTALL_LIBDIR lib/kavren)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${KAVREN_INSTALL_LIBDIR}")
else()
  set(KAVREN_LIBRARY_TYPE STATIC)
endif()

# kavren_core_library(<name> SOURCES ... DEPENDS ...)
# A Qt-free library (kavren_<subsystem>_core):
# it may link only *_core targets and the standard library. It is built in
# every preset, the Qt-free `core` preset included.
function(kavren_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT name MATCHES "^kavren_[a-z]+_core$")
    message(FATAL_ERROR "${name} is no core library's name (kavren_<subsystem>_core)")
  endif()
  add_library(${name} ${KAVREN_LIBRARY_TYPE} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KAVREN_LIBRARIES ${name})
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
# A GoogleTest program; its suites are found when the tests run, one CTest
# test each (GTestSuites.cmake).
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
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
                 ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include} CONTENT
"set(KAVREN_GT_EXE [==[$<TARGET_FILE:${name}>]==])
set(KAVREN_GT_NAME [==[${name}]==])
set(KAVREN_GT_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt]==])
set(KAVREN_GT_PROPERTIES [==[${properties}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# kavren_library(<name> SOURCES ... DEPENDS ...)
# The Qt part of a subsystem: its windows, drawing and devices.
function(kavren_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} ${KAVREN_LIBRARY_TYPE} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KAVREN_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# kavren_qtest(<name> SOURCES ... LIBS ... [LABEL gui] [TIMEOUT 120] [EACH_FUNCTION] [REAL_TIME]
#              [RESOURCE_LOCK lock])
# A QtTest program run offscreen, with its own runtime and configuration folders.
# EACH_FUNCTION registers one CTest test per test function (<name>.<function>),
# each with folders of its own, so that long ones run side by side.
# REAL_TIME marks tests that run against the device emulator in real time: each
# reserves two of CTest's job slots, so that on a two-core machine it runs
# alone and on a larger one a few run side by side with room to spare, and a
# stream is never starved. RESOURCE_LOCK keeps the tests that hold the same lock from
# running at the same time.
function(kavren_qtest name)
  cmake_parse_arguments(ARG "EACH_FUNCTION;REAL_TIME" "LABEL;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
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
  set(env
    QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR=${scratch}/runtime
    XDG_CONFIG_HOME=${scratch}/config
    HOME=${scratch}/home
    KAVREN_RESOURCES=${CMAKE_BINARY_DIR}/share/kavren
    # The leak checker does not scan thread-local storage in Qt programs: with
    # some font packages installed it crashes reading the storage of a library
    # unloaded at exit. Our code keeps nothing there.
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:use_tls=0)
  file(MAKE_DIRECTORY ${scratch}/runtime ${scratch}/config ${scratch}/home)
  file(CHMOD ${scratch}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_REAL_TIME)
    list(APPEND properties PROCESSORS 2)
  endif()

  if(NOT ARG_EACH_FUNCTION)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env ${env} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ${properties})
    return()
  endif()

  # The functions are listed when the tests run (as gtest_discover_tests
  # does in PRE_TEST mode), by a file CTest includes.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.cmake)
  file(GENERATE OUTPUT ${include} CONTENT
"set(KAVREN_QT_CMAKE [==[${CMAKE_COMMAND}]==])
set(KAVREN_QT_EXE [==[$<TARGET_FILE:${name}>]==])
set(KAVREN_QT_NAME [==[${name}]==])
set(KAVREN_QT_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.txt]==])
set(KAVREN_QT_ENV \"${env}\")
set(KAVREN_QT_SCRATCH [==[${scratch}]==])
set(KAVREN_QT_PROPERTIES \"${properties}\")
include([==[${PROJECT_SOURCE_DIR}/cmake/QtTestFunctions.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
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
