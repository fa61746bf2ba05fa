# The view's Set menu, clipboard copy, DXF and AVI commands, run through the main window.
zrt_add_test(NAME cube_view_settings_test SOURCES cube_view_settings_test.cpp dialog_driver.h
             LIBS zrt_app GUI QTEST)
zrt_add_test(NAME view_frame_canvas_test SOURCES view_frame_canvas_test.cpp avi_reader.cpp
             LIBS zrt_app PkgConfig::FFMPEG GUI QTEST)
