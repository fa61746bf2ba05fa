# The window layer. Field conversions and the export commands run without a window; the
# dialogs, the view and the main window run under Xvfb.
zrt_add_test(NAME dialog_numbers_test SOURCES dialog_numbers_test.cpp LIBS zrt_ui_core CORE)
zrt_add_test(NAME export_commands_test SOURCES export_commands_test.cpp LIBS zrt_ui_core CORE)
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME compression_dialog_test SOURCES compression_dialog_test.cpp LIBS zrt_ui)
  set_property(TEST compression_dialog_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
endif()
foreach(test settings_dialog_test graph_dialog_test drawing_dialog_test settings_commands_test)
  zrt_add_test(NAME ${test} SOURCES ${test}.cpp dialog_driver.h LIBS zrt_ui GUI QTEST)
endforeach()
zrt_add_test(NAME plot_view_test SOURCES plot_view_test.cpp LIBS zrt_ui GUI QTEST)
zrt_add_test(NAME long_pass_cursor_test SOURCES long_pass_cursor_test.cpp LIBS zrt_ui)
# The view's Set menu, clipboard copy, DXF and AVI commands, run through the main window.
zrt_add_test(NAME plot_view_settings_test SOURCES plot_view_settings_test.cpp dialog_driver.h
             LIBS zrt_app GUI QTEST)
zrt_add_test(NAME offscreen_picture_test SOURCES offscreen_picture_test.cpp avi_reader.cpp
             LIBS zrt_app PkgConfig::FFMPEG GUI QTEST)
zrt_add_test(NAME main_window_test SOURCES main_window_test.cpp LIBS zrt_app GUI QTEST)
zrt_add_test(NAME translations_test SOURCES translations_test.cpp LIBS zrt_app GUI QTEST)
zrt_add_test(NAME qt_prompts_test SOURCES qt_prompts_test.cpp LIBS zrt_ui GUI QTEST)
# The window's language comes from the environment when nothing else names one; these tests read
# its Japanese texts wherever they run.
if(NOT ZRT_CORE_ONLY)
  foreach(test plot_view_settings_test offscreen_picture_test main_window_test translations_test)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION LANGUAGE=unset:)
  endforeach()
  add_test(NAME zrt_version COMMAND zrt --version)
  set_tests_properties(zrt_version PROPERTIES PASS_REGULAR_EXPRESSION "^1\\.3\\.5\n$")
endif()
# Not a test: draws the settings dialogs' pictures in docs/ for tools/make-pictures.
if(NOT ZRT_CORE_ONLY)
  add_executable(dialog_pictures dialog_pictures.cpp dialog_driver.h)
  target_link_libraries(dialog_pictures PRIVATE zrt_ui Qt6::Test)
endif()
