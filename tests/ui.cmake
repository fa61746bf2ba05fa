# The window layer. Field conversions and the export commands run without a window; the
# dialogs, the view and the main window run under Xvfb.
zrt_add_test(NAME dialog_numbers_test SOURCES dialog_numbers_test.cpp LIBS zrt_ui_core CORE)
zrt_add_test(NAME export_commands_test SOURCES export_commands_test.cpp LIBS zrt_document_core CORE)
if(NOT ZRT_CORE_ONLY)
  foreach(test compression_dialog_test mesh_options_dialog_test)
    zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_ui)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
  endforeach()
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
# Save Picture and Record Video, their files read back with ffprobe and libavcodec.
zrt_add_test(NAME video_export_test SOURCES video_export_test.cpp video_reader.cpp
             LIBS zrt_app PkgConfig::FFMPEG GUI QTEST)
zrt_add_test(NAME main_window_test SOURCES main_window_test.cpp LIBS zrt_app GUI QTEST)
zrt_add_test(NAME plot_editor_test SOURCES plot_editor_test.cpp dialog_driver.h LIBS zrt_ui GUI
             QTEST)
zrt_add_test(NAME translations_test SOURCES translations_test.cpp LIBS zrt_app GUI QTEST)
zrt_add_test(NAME qt_prompts_test SOURCES qt_prompts_test.cpp LIBS zrt_ui GUI QTEST)
# Help, ZRT Guide opens the guide that the build makes beside the programs.
zrt_add_test(NAME guide_window_test SOURCES guide_window_test.cpp LIBS zrt_app GUI QTEST)
if(NOT ZRT_CORE_ONLY)
  add_dependencies(guide_window_test zrt_guide)
  add_dependencies(main_window_test zrt_guide)
endif()
# On a screen of scale factor 2: the tool bar's icons are drawn at its pixels, and the clipboard
# copy and the recording's frames have the view's device pixels.
zrt_add_test(NAME tool_bar_icon_test SOURCES tool_bar_icon_test.cpp LIBS zrt_ui GUI QTEST)
zrt_add_gui_run(NAME offscreen_picture_test_scale_2 TARGET offscreen_picture_test
                ENVIRONMENT QT_SCALE_FACTOR=2)
if(NOT ZRT_CORE_ONLY)
  set_property(TEST tool_bar_icon_test APPEND PROPERTY ENVIRONMENT QT_SCALE_FACTOR=2)
endif()
# The window's language comes from the environment when nothing else names one; these tests read
# its Japanese texts wherever they run.
if(NOT ZRT_CORE_ONLY)
  foreach(test plot_view_settings_test offscreen_picture_test offscreen_picture_test_scale_2
               video_export_test main_window_test translations_test)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION LANGUAGE=unset:)
  endforeach()
  add_test(NAME zrt_version COMMAND zrt --version)
  set_tests_properties(zrt_version PROPERTIES PASS_REGULAR_EXPRESSION "^1\\.3\\.5\n$" LABELS gui)
  add_test(NAME zrt_help COMMAND zrt --help)
  set_tests_properties(zrt_help PROPERTIES LABELS gui PASS_REGULAR_EXPRESSION
                       "^Usage: zrt \\[--lang en\\|ja\\] \\[FILE\\]\n")
  # Without a display the window says so and ends with status 1, not with Qt's abort.
  add_test(NAME zrt_without_display
           COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \"$0\"; echo status $?"
                   $<TARGET_FILE:zrt>)
  set_tests_properties(zrt_without_display PROPERTIES LABELS gui PASS_REGULAR_EXPRESSION
                       "zrt: no display could be opened.*\nstatus 1\n$")
endif()
# Not tests: draw the settings dialogs' and the window's pictures in docs/ for
# tools/make-pictures.
if(NOT ZRT_CORE_ONLY)
  add_executable(dialog_pictures dialog_pictures.cpp dialog_driver.h)
  target_link_libraries(dialog_pictures PRIVATE zrt_ui Qt6::Test)
  add_executable(window_pictures window_pictures.cpp)
  target_link_libraries(window_pictures PRIVATE zrt_app Qt6::Test)
  add_dependencies(window_pictures zrt_guide)
endif()
