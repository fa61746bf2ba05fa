# Runs a command under an X server of its own, on a display number the server finds free.
set(ZRT_WITH_XVFB ${CMAKE_SOURCE_DIR}/tools/with-xvfb)

# zrt_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [CORE] [GUI] [QTEST])
#   CORE:  needs no window and no GL; also built and run in the sanitizer build. Labelled core.
#   GUI:   runs under its own Xvfb server (tools/with-xvfb), so no display of the machine is used
#          and any number of them run side by side.
#   QTEST: a QtTest executable instead of a GoogleTest one.
# Every test that is not CORE is labelled gui: it needs GL, Qt's widgets or a display, so
# `ctest -L core` runs what the sanitizer build runs and `ctest -L gui` the rest.
function(zrt_add_test)
  cmake_parse_arguments(T "CORE;GUI;QTEST" "NAME" "SOURCES;LIBS" ${ARGN})
  if(ZRT_CORE_ONLY AND NOT T_CORE)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QTEST)
    target_link_libraries(${T_NAME} PRIVATE zrt_options ${T_LIBS} Qt6::Test)
  else()
    target_link_libraries(${T_NAME} PRIVATE zrt_options ${T_LIBS} GTest::gtest GTest::gtest_main
                                            GTest::gmock)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE ZRT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               ZRT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(T_GUI)
    add_test(NAME ${T_NAME} COMMAND ${ZRT_WITH_XVFB} $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT
               "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1"
               "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(T_CORE)
    set_property(TEST ${T_NAME} APPEND PROPERTY LABELS core)
  else()
    set_property(TEST ${T_NAME} APPEND PROPERTY LABELS gui)
  endif()
endfunction()

# zrt_add_gui_run(NAME name TARGET test-executable ENVIRONMENT VAR=value ...)
#   Runs a GUI test's executable once more under its own Xvfb, with more environment: the same
#   cases on a screen of another scale factor, for instance.
function(zrt_add_gui_run)
  cmake_parse_arguments(R "" "NAME;TARGET" "ENVIRONMENT" ${ARGN})
  if(NOT TARGET ${R_TARGET})
    return()
  endif()
  add_test(NAME ${R_NAME} COMMAND ${ZRT_WITH_XVFB} $<TARGET_FILE:${R_TARGET}>)
  set_tests_properties(${R_NAME} PROPERTIES LABELS gui ENVIRONMENT "${R_ENVIRONMENT}")
endfunction()
